// The statistics window: the figures of the three board sizes, a chart of the recent games and
// today's deal of one size, and a reset.
#pragma once

#include "statistics.h"

#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class Dialogs;
class QComboBox;
class QLabel;
class QVBoxLayout;
class QPushButton;
class StatisticsFile;

class StatsForm : public QDialog {
    Q_OBJECT
public:
    // The window shows stats as they are; a reset zeroes them and saves them through file. The
    // chart and the day's line start at the size given, for the player's date today.
    StatsForm(tiles::Statistics& stats, StatisticsFile& file, Dialogs& dialogs, QWidget* parent = nullptr,
              tiles::CivilDate today = {}, int sizeMode = 0);

    // Opens the window and returns when it is closed.
    static void showModal(tiles::Statistics& stats, StatisticsFile& file, Dialogs& dialogs, QWidget* parent,
                          tiles::CivilDate today, int sizeMode);

    // What the window shows: line 0..5 in the order of tiles::Statistics::rows(), size 0..2.
    QString rowLabel(int row) const;
    QString cellText(int row, int sizeMode) const;
    QString headerText(int sizeMode) const;
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* closeButton() const { return m_close; }
    // The size the chart and the day's line show, chosen in the window.
    QComboBox* chartSizeBox() const { return m_chartSize; }
    QString dailyText() const;
    // The chart of the chosen size (a text in its place when the chart module is missing).
    QWidget* chart() const { return m_chart; }

    // Shows the statistics again as they are now.
    void refresh();

private:
    void askReset();
    void showChart();

    tiles::Statistics& m_stats;
    StatisticsFile& m_file;
    Dialogs& m_dialogs;
    std::array<QLabel*, tiles::Statistics::kSizes> m_headers{};
    std::vector<QLabel*> m_labels;
    std::vector<std::array<QLabel*, tiles::Statistics::kSizes>> m_cells;
    tiles::CivilDate m_today;
    QComboBox* m_chartSize = nullptr;
    QLabel* m_daily = nullptr;
    QVBoxLayout* m_chartArea = nullptr;
    QWidget* m_chart = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_close = nullptr;
};
