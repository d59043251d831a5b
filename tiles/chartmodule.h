// The statistics chart from its module, loaded the first time a chart is shown.
#pragma once

#include "historychart.h"

class QWidget;

// The chart as a child of parent; null when the module cannot be loaded.
QWidget* createHistoryChart(const tiles::HistoryChart& chart, QWidget* parent);
