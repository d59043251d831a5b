// The statistics window: the figures of the three board sizes, a chart of the recent games and
// today's deal of one size, and a reset.
#include "statsform.h"

#include "chartmodule.h"
#include "dialogs.h"
#include "statisticsfile.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kFontFamily = QStringLiteral("ＭＳ Ｐゴシック");

// The face of the program's other windows; where it is missing the Japanese face the
// program ships with stands in for Latin and kana alike.
QFont windowFont()
{
    QFont f(kFontFamily);
    f.setFamilies({kFontFamily, QStringLiteral("Noto Sans CJK JP")});
    f.setPointSizeF(9);
    return f;
}

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The chart's size at the window's font: wide enough for a hundred games and the three axis
// titles, low enough that the whole window fits an 800 x 600 screen. On a screen smaller than
// that (a large scale factor) it gives up some room, down to a size still readable, so the
// window fits the screen beside the figures (rest) and the window's frame.
QSize chartSize(const QFontMetrics& metrics, const QSize& rest, const QScreen* screen)
{
    const int line = metrics.height();
    QSize size(line * 38, line * 15);
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The frame and title bar, and the window's own margins beside the chart.
        const int frameWidth = 40, frameHeight = 40;
        size = size.boundedTo(QSize(room.width() - frameWidth, room.height() - rest.height() - frameHeight));
    }
    return size.expandedTo(QSize(line * 22, line * 9));
}

} // namespace

StatsForm::StatsForm(tiles::Statistics& stats, StatisticsFile& file, Dialogs& dialogs, QWidget* parent,
                     tiles::CivilDate today, int sizeMode)
    : QDialog(parent), m_stats(stats), m_file(file), m_dialogs(dialogs), m_today(today)
{
    setWindowTitle(QStringLiteral("統計"));
    setFont(windowFont());

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    const auto headers = tiles::Statistics::sizeHeaders();
    for (int s = 0; s < tiles::Statistics::kSizes; ++s) {
        auto* header = new QLabel(fromUtf8(headers[static_cast<size_t>(s)]), this);
        header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        grid->addWidget(header, 0, s + 1);
        m_headers[static_cast<size_t>(s)] = header;
    }
    const std::vector<tiles::StatisticsRow> rows = m_stats.rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int line = static_cast<int>(r) + 1;
        auto* label = new QLabel(fromUtf8(rows[r].label), this);
        grid->addWidget(label, line, 0);
        m_labels.push_back(label);
        std::array<QLabel*, tiles::Statistics::kSizes> cells{};
        for (int s = 0; s < tiles::Statistics::kSizes; ++s) {
            auto* cell = new QLabel(this);
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // As wide as the score display, so the columns keep their width as figures grow;
            // a longer score widens its column.
            cell->setMinimumWidth(cell->fontMetrics().horizontalAdvance(QStringLiteral("00000000 点")));
            grid->addWidget(cell, line, s + 1);
            cells[static_cast<size_t>(s)] = cell;
        }
        m_cells.push_back(cells);
    }

    // The chart and the day's deal of one size at a time.
    m_chartSize = new QComboBox(this);
    for (const std::string& header : headers)
        m_chartSize->addItem(fromUtf8(header));
    m_chartSize->setCurrentIndex(sizeMode >= 0 && sizeMode < tiles::Statistics::kSizes ? sizeMode : 0);
    auto* sizeLabel = new QLabel(QStringLiteral("グラフ(&G)："), this);
    sizeLabel->setBuddy(m_chartSize);
    m_daily = new QLabel(this);
    auto* chartBar = new QHBoxLayout;
    chartBar->addWidget(sizeLabel);
    chartBar->addWidget(m_chartSize);
    chartBar->addSpacing(12);
    chartBar->addWidget(m_daily, 1);
    m_chartArea = new QVBoxLayout;
    connect(m_chartSize, &QComboBox::currentIndexChanged, this, &StatsForm::refresh);

    m_reset = new QPushButton(QStringLiteral("リセット"), this);
    m_reset->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setDefault(true);
    connect(m_reset, &QPushButton::clicked, this, &StatsForm::askReset);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addLayout(chartBar);
    layout->addLayout(m_chartArea);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    refresh();
}

void StatsForm::showModal(tiles::Statistics& stats, StatisticsFile& file, Dialogs& dialogs, QWidget* parent,
                          tiles::CivilDate today, int sizeMode)
{
    StatsForm form(stats, file, dialogs, parent, today, sizeMode);
    form.exec();
}

QString StatsForm::rowLabel(int row) const
{
    return row >= 0 && row < static_cast<int>(m_labels.size()) ? m_labels[static_cast<size_t>(row)]->text()
                                                               : QString();
}

QString StatsForm::cellText(int row, int sizeMode) const
{
    if (row < 0 || row >= static_cast<int>(m_cells.size()) || sizeMode < 0 ||
        sizeMode >= tiles::Statistics::kSizes)
        return QString();
    return m_cells[static_cast<size_t>(row)][static_cast<size_t>(sizeMode)]->text();
}

QString StatsForm::headerText(int sizeMode) const
{
    if (sizeMode < 0 || sizeMode >= tiles::Statistics::kSizes)
        return QString();
    return m_headers[static_cast<size_t>(sizeMode)]->text();
}

void StatsForm::refresh()
{
    const std::vector<tiles::StatisticsRow> rows = m_stats.rows();
    for (size_t r = 0; r < rows.size() && r < m_cells.size(); ++r) {
        for (size_t s = 0; s < rows[r].cells.size(); ++s)
            m_cells[r][s]->setText(fromUtf8(rows[r].cells[s]));
    }
    m_daily->setText(fromUtf8(m_stats.dailyText(m_chartSize->currentIndex(), m_today)));
    showChart();
}

QString StatsForm::dailyText() const { return m_daily->text(); }

void StatsForm::showChart()
{
    if (m_chart) {
        m_chartArea->removeWidget(m_chart);
        delete m_chart;
    }
    const tiles::HistoryChart chart = tiles::historyChart(m_stats.history(m_chartSize->currentIndex()));
    m_chart = createHistoryChart(chart, this);
    if (!m_chart) {
        auto* missing = new QLabel(QStringLiteral("グラフを表示できません"), this);
        missing->setAlignment(Qt::AlignCenter);
        m_chart = missing;
    }
    m_chart->setFixedSize(chartSize(fontMetrics(), layout() ? layout()->sizeHint() : QSize(), screen()));
    m_chartArea->addWidget(m_chart);
}

void StatsForm::askReset()
{
    const int answer = m_dialogs.messageBox(QStringLiteral("統計をリセットしますか？"),
                                            mb::YesNo | mb::Question | mb::DefaultButton2,
                                            QStringLiteral("Mavrin"));
    if (answer != mb::Yes)
        return;
    m_stats.reset();
    // A file found damaged is kept as it is; the statistics start afresh in memory all the same.
    m_file.save(m_stats);
    refresh();
}
