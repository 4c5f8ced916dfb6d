#pragma once
// A bar chart: series of values over the same labels (one bar of each series
// a label, side by side), a title, a value axis with its title and mask, the
// values above the bars on demand and lines of text at its foot; drawn as a
// page of primitives, so it shows as a PNG and prints through the preview.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/report/Pages.h"

namespace db {
class TDataSet;
}

namespace report {

struct TChartSeries {
    std::string Title;
    uint32_t Color = 0x000080;   // RGB
    std::string ValueField;      // the column the values are read from
    std::vector<double> Values;
};

class TChart {
public:
    std::string Title;
    TFont TitleFont;
    std::string AxisTitle;
    std::string ValueMask = "###,###,##0.00";   // of the axis and of the marks
    std::vector<std::string> Foot;              // lines under the chart
    bool ShowMarks = false;                     // values above the bars
    uint32_t Background = 0xFFFFFF;
    std::string LabelField;                     // the column the labels come from
    std::vector<std::string> Labels;
    std::vector<TChartSeries> Series;

    // Labels and values from every row of the data set (from its first),
    // by LabelField and each series' ValueField; the set is left at its end.
    void LoadFrom(db::TDataSet& DataSet);
    // The chart drawn into a page of Width x Height mm.
    TPage Draw(double Width = 277, double Height = 190) const;
    // The page as a PNG picture.
    std::string Png(double Width = 277, double Height = 190, double Dpi = 96) const;
    // One landscape A4 page, for the preview and the printer.
    TPreparedReport Report(const std::string& ReportTitle) const;
};

}  // namespace report
