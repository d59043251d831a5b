// The High Score window: the points and time tables of one board size, and the name entry.
#pragma once

#include "highscorelists.h"
#include "twips.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>

class Dialogs;
class IniFile;
class QCloseEvent;
class QLineEdit;
class QPushButton;
class Screen;
class TableLabel;

class Form2 : public QDialog {
    Q_OBJECT

public:
    // View: the tables and "Close". Entry: the rank notice, the name box and "OK"; once a
    // name is stored the window is a view of the tables with the name. When the file cannot
    // be written, the player is asked to retry or cancel; after a cancel the window is a view
    // of the tables as the file holds them.
    enum class Mode { View, Entry };

    // Builds the designed window and runs the load steps (labels sized and filled, from the
    // lists when place 0 of ScoreList holds a record, else from the file at scoreDat).
    // ini, screen and lists stay the caller's and must outlive the window.
    Form2(IniFile& ini, const Screen& screen, const QString& scoreDat, scores::HighScoreLists& lists,
          int sizeMode, QWidget* parent = nullptr);
    ~Form2() override;

    Mode mode() const { return m_mode; }

    // The text of Label1(i) as built, lines separated by CR (i = 0 points, 1 time, 2 notice).
    QString labelText(int i) const;

    // LabelView(SS1): an empty SS1 reads the file (missing records "Null") and puts Command1
    // under the tables; otherwise the lists are shown.
    void LabelView(const QString& SS1);
    // Fits the height to Command1 and centres the window on the screen.
    void RSiz();
    // Turns the loaded window into the entry form: the notice names the ranks, and a
    // confirmed name goes to these ranks of the lists. dialogs asks what to do when the
    // tables cannot be stored; it must outlive the window.
    void prepareEntry(int scoreRank, int timeRank, std::int32_t paletteColour2, Dialogs& dialogs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    // Positions kept in twips, as the layout is worked out; shown in whole pixels.
    struct Box {
        double left = 0, top = 0, width = 0, height = 0;
        double right() const { return left + width; }
        double bottom() const { return top + height; }
    };

    void Command1_Click();
    // Stores the tables, asking Retry or Cancel after each failure; true once they are stored.
    bool storeEntered(const scores::HighScoreLists& entered);
    void showTables(const scores::Table& points, const scores::Table& times);
    TableLabel* makeTableLabel(const QString& objectName);
    // Makes the tables' face smaller, in steps, until the window fits the work area's width.
    void fitTablesToWorkArea();
    void setLabelText(int i, const QString& text);
    void applyGeometry();
    void applyBox(QWidget* w, const Box& b) const;
    double textWidthTw(const QString& text) const;
    double textHeightTw(const QString& text) const;

    IniFile& m_ini;
    Dialogs* m_dialogs = nullptr;   // given with the entry form
    Twips m_twips;
    const Screen& m_screen;
    QString m_scoreDat;
    scores::HighScoreLists& m_lists;
    int m_sizeMode;

    Mode m_mode = Mode::View;
    int m_scoreRank = 0;   // the ranks a confirmed name goes to (entry form)
    int m_timeRank = 0;

    TableLabel* m_label[3] = {nullptr, nullptr, nullptr};
    // The tables' face: 11.25 pt, made smaller a pixel's worth at a time (0.75 pt at 96 dpi)
    // while the window would not fit the work area's width, and never below 8.25 pt.
    static constexpr double kTablePoints = 11.25;
    static constexpr double kTablePointStep = 0.75;
    static constexpr double kSmallestTablePoints = 8.25;
    double m_tablePoints = kTablePoints;
    QString m_labelText[3];
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command1 = nullptr;

    Box m_form;   // left/top of the window, width/height of its inner area
    Box m_labelBox[3];
    Box m_text1Box;
    Box m_command1Box;

};

// Opens the High Score window, one at a time. Its owner (the shell) keeps which one is open.
class HighScoreWindow {
public:
    // The view form, not modal. Any High Score window already open is closed first, so every
    // opening starts from the designed state; it closes itself when "Close" is pressed.
    // The menu's "High Score(&H)" clears the lists first (see clearListsForMenu).
    Form2* showView(IniFile& ini, const Screen& screen, const QString& scoreDat, scores::HighScoreLists& lists,
                    int sizeMode, QWidget* parent, const QString& caption = QStringLiteral("High Score"));
    // The entry form after a ranked game (ranks 1..5, 0 for a table not entered): modal,
    // returns when the window has closed, by then the tables with the name are stored, or the
    // player has been told they could not be and chose to leave them (see Command1_Click).
    // dialogs asks about a failed store; it must outlive the window.
    void showEntry(IniFile& ini, Dialogs& dialogs, const Screen& screen, const QString& scoreDat,
                   scores::HighScoreLists& lists, int sizeMode, int scoreRank, int timeRank,
                   std::int32_t paletteColour2, QWidget* parent);
    // What "High Score(&H)" does before showing the view form: forget the ranked lists so
    // the stored tables of the current size are read.
    static void clearListsForMenu(scores::HighScoreLists& lists) { lists.clear(); }

    // The High Score window open now, if any.
    Form2* current() const { return m_open.data(); }

private:
    // An entry form waiting for a name stays (nothing else can be open over it); any other
    // window open now goes. False when an entry form is waiting.
    bool closeOpen();

    QPointer<Form2> m_open;
};
