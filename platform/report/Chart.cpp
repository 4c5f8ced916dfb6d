/*
 * Fills a bar chart from a data set and lays it out as primitives on a page in millimetres, with y
 * growing downwards. Draw works inwards: title and legend push down the top of the plot, foot
 * lines and labels fix its base, and the value range then gives the one scale that grid lines,
 * bars and marks share. Png and Report are both built on Draw, so LoadFrom has to run before them
 * when the data come from a database.
 */
#include "platform/report/Chart.h"

#include <algorithm>
#include <cmath>

#include "platform/db/DB.h"
#include "platform/report/Render.h"
#include "platform/rtl/Format.h"

namespace report {

namespace {

TPrimitive Texto(double x, double y, double w, double h, const std::string& s, double size, TAlign align,
                 bool bold = false, uint32_t cor = 0) {
    TPrimitive p;
    p.kind = TPrimitive::Kind::Text;
    p.X = x;
    p.Y = y;
    p.W = w;
    p.H = h;
    p.Text = s;
    p.Font.Size = size;
    p.Font.Bold = bold;
    p.Font.Color = cor;
    p.Align = align;
    p.VAlign = TVAlign::Center;
    return p;
}

TPrimitive Linha(double x, double y, double w, double h, uint32_t cor = 0, double largura = 0.2) {
    TPrimitive p;
    p.kind = TPrimitive::Kind::Line;
    p.X = x;
    p.Y = y;
    p.W = w;
    p.H = h;
    p.LineColor = cor;
    p.LineWidth = largura;
    return p;
}

TPrimitive Caixa(double x, double y, double w, double h, uint32_t cor, bool borda = true) {
    TPrimitive p;
    p.kind = TPrimitive::Kind::Rect;
    p.X = x;
    p.Y = y;
    p.W = w;
    p.H = h;
    p.Filled = true;
    p.FillColor = cor;
    p.Frame = borda;
    p.LineColor = 0x000000;
    p.LineWidth = 0.1;
    return p;
}

// A step of 1, 2 or 5 times a power of ten that divides the span into at
// most `marcas` parts.
double Passo(double span, int marcas) {
    // Keeps a zero span out of the logarithm. A span of 1100 in 8 parts gives a raw step of 137.5
    // and a power of ten of 100; 1 x 100 is too small, so the step is 200.
    if (span <= 0) return 1;
    const double bruto = span / marcas;
    const double p10 = std::pow(10.0, std::floor(std::log10(bruto)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p10 >= bruto) return m * p10;
    return 10 * p10;
}

double Largura(const std::string& s, double size) {
    TPrimitive p = Texto(0, 0, 0, 0, s, size, TAlign::Left);
    return MeasureTextWidth(p);
}

}  // namespace

void TChart::LoadFrom(db::TDataSet& ds) {
    Labels.clear();
    for (TChartSeries& s : Series) s.Values.clear();
    // Looked up once, in the order of Series, so valores[i] belongs to Series[i]. A column that
    // isn't found gives blank labels or zeros instead of an error, and a null value counts as
    // zero.
    db::TField* rotulo = ds.FindField(LabelField);
    std::vector<db::TField*> valores;
    for (TChartSeries& s : Series) valores.push_back(ds.FindField(s.ValueField));
    for (ds.First(); !ds.Eof(); ds.Next()) {
        Labels.push_back(rotulo ? rotulo->AsString() : std::string());
        for (size_t i = 0; i < Series.size(); ++i)
            Series[i].Values.push_back(valores[i] && !valores[i]->IsNull() ? valores[i]->AsFloat() : 0.0);
    }
}

TPage TChart::Draw(double W, double H) const {
    TPage page;
    page.Width = W;
    page.Height = H;
    auto& it = page.Items;
    it.push_back(Caixa(0, 0, W, H, Background, false));
    const double margem = 6;
    double topo = margem;
    if (!Title.empty()) {
        TPrimitive t = Texto(margem, topo, W - 2 * margem, 10, Title, TitleFont.Size, TAlign::Center, TitleFont.Bold,
                             TitleFont.Color);
        t.Font.Family = TitleFont.Family;
        it.push_back(t);
        topo += 12;
    }
    // The legend: a box and the title of each series, on one line.
    if (!Series.empty()) {
        double x = W - margem;
        // Placed from the right margin leftwards, hence the reverse order: the legend still reads
        // from left to right as Series stands.
        for (auto s = Series.rbegin(); s != Series.rend(); ++s) {
            const double lw = Largura(s->Title, 8) + 2;
            x -= lw;
            it.push_back(Texto(x, topo, lw, 5, s->Title, 8, TAlign::Left));
            x -= 6;
            it.push_back(Caixa(x, topo + 1, 4, 3, s->Color));
            x -= 4;
        }
        topo += 7;
    }
    // Two foot lines take 13 mm, so on a page 120 mm high the bars stand at 120 - 6 - 13 - 8 = 93
    // mm.
    const double pe = Foot.empty() ? 0 : 5.0 * static_cast<double>(Foot.size()) + 3;
    const double base = H - margem - pe - 8;   // room for the labels under the bars
    // The value range, always holding zero, in whole steps.
    double minimo = 0, maximo = 0;
    for (const TChartSeries& s : Series)
        for (double v : s.Values) {
            minimo = std::min(minimo, v);
            maximo = std::max(maximo, v);
        }
    // With no values, or nothing but zeros, the range would be empty and yDe would divide by zero.
    if (maximo == minimo) maximo = minimo + 1;
    const double passo = Passo(maximo - minimo, 8);
    // Rounded outwards: values from -100 to 1000 with a step of 200 give an axis from -200 to
    // 1000.
    minimo = std::floor(minimo / passo) * passo;
    maximo = std::ceil(maximo / passo) * passo;
    if (ShowMarks) maximo += passo / 2;   // room for the marks above the highest bar
    // The value axis: its title turned along it, then the numbers.
    double larguraNumeros = 0;
    // The thousandth of a step absorbs the rounding error of repeated addition, so the last number
    // isn't lost. The grid loop below must keep the same bounds, or the width measured here may
    // not fit its numbers.
    for (double v = minimo; v <= maximo + passo / 1000; v += passo)
        larguraNumeros = std::max(larguraNumeros, Largura(rtl::FormatFloat(ValueMask, v), 7));
    double esquerda = margem;
    if (!AxisTitle.empty()) {
        TPrimitive t = Texto(esquerda, topo, 6, base - topo, AxisTitle, 9, TAlign::Center, true);
        t.Angle = 90;
        it.push_back(t);
        esquerda += 8;
    }
    const double eixo = esquerda + larguraNumeros + 3;
    const double direita = W - margem;
    const double alto = base - topo;
    // Maps minimo to base and maximo to topo; from -200 to 1000, zero lies a sixth of the way up.
    auto yDe = [&](double v) { return base - (v - minimo) / (maximo - minimo) * alto; };
    for (double v = minimo; v <= maximo + passo / 1000; v += passo) {
        const double y = yDe(v);
        it.push_back(Linha(eixo, y, direita - eixo, 0, 0xD0D0D0, 0.1));
        it.push_back(Texto(esquerda, y - 2.5, larguraNumeros + 1, 5, rtl::FormatFloat(ValueMask, v), 7,
                           TAlign::Right));
    }
    it.push_back(Linha(eixo, topo, 0, alto));
    it.push_back(Linha(eixo, yDe(0), direita - eixo, 0, 0x000000, 0.3));
    // The bars: one group a label, one bar of each series in it.
    const size_t n = Labels.size();
    if (n > 0 && !Series.empty()) {
        const double grupo = (direita - eixo) / static_cast<double>(n);
        // The bars share 80% of the group, leaving a tenth free on either side; with two series a
        // bar takes 40%.
        const double barra = grupo * 0.8 / static_cast<double>(Series.size());
        for (size_t i = 0; i < n; ++i) {
            const double x0 = eixo + grupo * static_cast<double>(i) + grupo * 0.1;
            for (size_t s = 0; s < Series.size(); ++s) {
                // A series shorter than Labels is filled up with zeros; values past the last label
                // aren't drawn.
                const double v = i < Series[s].Values.size() ? Series[s].Values[i] : 0;
                const double y0 = yDe(0), y1 = yDe(v);
                const double x = x0 + barra * static_cast<double>(s);
                // For a negative value y1 lies below y0, so the bar hangs from the zero line. The
                // 0.01 keeps some height for a zero value.
                it.push_back(Caixa(x, std::min(y0, y1), barra, std::max(std::abs(y1 - y0), 0.01), Series[s].Color));
                if (ShowMarks) {
                    const std::string marca = rtl::FormatFloat(ValueMask, v);
                    // A mark wider than its bar gets a wider box, still centred on the bar.
                    const double lw = std::max(barra, Largura(marca, 6) + 1);
                    const double ym = v >= 0 ? y1 - 4.5 : y1 + 0.5;
                    it.push_back(Texto(x + barra / 2 - lw / 2, ym, lw, 4, marca, 6, TAlign::Center));
                }
            }
            it.push_back(Texto(eixo + grupo * static_cast<double>(i), base + 1, grupo, 5, Labels[i], 7,
                               TAlign::Center));
        }
    }
    double y = H - margem - pe + 3;
    for (const std::string& l : Foot) {
        it.push_back(Texto(margem, y, W - 2 * margem, 5, l, 8, TAlign::Center));
        y += 5;
    }
    return page;
}

std::string TChart::Png(double W, double H, double Dpi) const { return RenderPng(Draw(W, H), Dpi); }

TPreparedReport TChart::Report(const std::string& ReportTitle) const {
    TPreparedReport r;
    r.Title = ReportTitle;
    // Drawn at the size left inside the margins (277 + 20 = 297, 190 + 20 = 210); the page takes
    // the full sheet size after the items are shifted.
    TPage p = Draw(277, 190);
    // On a landscape A4 sheet, within margins of 10 mm.
    for (TPrimitive& i : p.Items) {
        i.X += 10;
        i.Y += 10;
    }
    p.Width = 297;
    p.Height = 210;
    r.Pages.push_back(std::move(p));
    return r;
}

}  // namespace report
