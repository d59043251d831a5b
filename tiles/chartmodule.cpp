// The statistics chart from its module, loaded the first time a chart is shown.
#include "chartmodule.h"

#include "modules.h"

namespace {
using Create = QWidget* (*)(const tiles::HistoryChart*, QWidget*);
}  // namespace

QWidget* createHistoryChart(const tiles::HistoryChart& chart, QWidget* parent) {
    const auto create = reinterpret_cast<Create>(modules::resolve(QStringLiteral("mavrin_chart"), "mavrin_chart_create"));
    return create ? create(&chart, parent) : nullptr;
}
