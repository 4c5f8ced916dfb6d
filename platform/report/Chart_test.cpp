// The bar chart drawn as primitives: bars from the zero line up or down,
// the value marks only when asked, the axis in whole steps with its mask,
// the foot lines, and the PNG and the printed page.
#include "platform/report/Chart.h"

#include <gtest/gtest.h>

#include "platform/report/Picture.h"

namespace {

using K = report::TPrimitive::Kind;

report::TChart Grafico() {
    report::TChart c;
    c.Title = "Compras e vendas";
    c.AxisTitle = "Total R$";
    c.Labels = {"NOV/2023", "DEZ/2023"};
    c.Series = {{"Compras", 0x004080, "", {1000, -100}}, {"Vendas", 0x008000, "", {250.5, 0}}};
    c.Foot = {"Período: nov/2023 a dez/2023", "Abater devoluções: Sim"};
    return c;
}

std::vector<const report::TPrimitive*> Com(const report::TPage& p, K kind, uint32_t cor) {
    std::vector<const report::TPrimitive*> r;
    for (const auto& i : p.Items)
        if (i.kind == kind && i.Filled && i.FillColor == cor) r.push_back(&i);
    return r;
}

bool TemTexto(const report::TPage& p, const std::string& t) {
    for (const auto& i : p.Items)
        if (i.kind == K::Text && i.Text == t) return true;
    return false;
}

TEST(Grafico, BarrasMarcasEixoERodape) {
    report::TChart c = Grafico();
    report::TPage p = c.Draw(200, 120);
    const auto compras = Com(p, K::Rect, 0x004080);
    ASSERT_EQ(compras.size(), 3u) << "two bars and the legend's box";
    // The negative bar starts where the positive one ends: at the zero line.
    const auto* alta = compras[1];
    const auto* baixa = compras[2];
    EXPECT_NEAR(alta->Y + alta->H, baixa->Y, 0.01);
    EXPECT_GT(alta->H, baixa->H * 9);
    for (const char* t : {"Compras e vendas", "Total R$", "NOV/2023", "DEZ/2023", "Período: nov/2023 a dez/2023",
                          "Abater devoluções: Sim", "0,00", "1.000,00", "-200,00"})
        EXPECT_TRUE(TemTexto(p, t)) << t;
    EXPECT_FALSE(TemTexto(p, "250,50")) << "no marks unless asked";
    c.ShowMarks = true;
    p = c.Draw(200, 120);
    EXPECT_TRUE(TemTexto(p, "250,50"));
    EXPECT_TRUE(TemTexto(p, "-100,00"));
    int w = 0, h = 0;
    EXPECT_EQ(report::PictureInfo(c.Png(200, 120), &w, &h), report::TPictureFormat::Png);
    EXPECT_GT(w, h);
    const report::TPreparedReport r = c.Report("Compras e vendas");
    ASSERT_EQ(r.Pages.size(), 1u);
    EXPECT_EQ(r.Pages[0].Width, 297);
}

}  // namespace
