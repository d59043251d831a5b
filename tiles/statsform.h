// The statistics window: the figures of the three board sizes and a reset.
#pragma once

#include "statistics.h"

#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class Dialogs;
class QLabel;
class QPushButton;
class StatisticsFile;

class StatsForm : public QDialog {
    Q_OBJECT
public:
    // The window shows stats as they are; a reset zeroes them and saves them through file.
    StatsForm(tiles::Statistics& stats, StatisticsFile& file, Dialogs& dialogs, QWidget* parent = nullptr);

    // Opens the window and returns when it is closed.
    static void showModal(tiles::Statistics& stats, StatisticsFile& file, Dialogs& dialogs, QWidget* parent);

    // What the window shows: line 0..5 in the order of tiles::Statistics::rows(), size 0..2.
    QString rowLabel(int row) const;
    QString cellText(int row, int sizeMode) const;
    QString headerText(int sizeMode) const;
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* closeButton() const { return m_close; }

    // Shows the statistics again as they are now.
    void refresh();

private:
    void askReset();

    tiles::Statistics& m_stats;
    StatisticsFile& m_file;
    Dialogs& m_dialogs;
    std::array<QLabel*, tiles::Statistics::kSizes> m_headers{};
    std::vector<QLabel*> m_labels;
    std::vector<std::array<QLabel*, tiles::Statistics::kSizes>> m_cells;
    QPushButton* m_reset = nullptr;
    QPushButton* m_close = nullptr;
};
