#include "platform/report/RDprint.h"

#include <algorithm>

namespace report {

TPreparedReport TRDprint::PaginasPdf() const {
    TPreparedReport r;
    r.Title = TitulodoRelatorio;
    // 10 characters an inch is 12 points of a monospaced font (0.6 em wide).
    const double pontos = Pagina.Pitch == TPitch::cpi10 ? 12.0 : Pagina.Pitch == TPitch::cpi12 ? 10.0 : 12.0 * 10 / 17;
    const double linha = 25.4 / 6, margem = 6.35;
    const std::string texto = Pagina.PreviewText();
    size_t inicio = 0;
    while (true) {
        const size_t fim = texto.find('\f', inicio);
        const std::string pagina = texto.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        TPage p;
        p.Width = 215.9;
        p.Height = 279.4;
        size_t a = 0;
        for (int n = 0; a <= pagina.size(); ++n) {
            const size_t b = pagina.find('\n', a);
            const std::string l = pagina.substr(a, b == std::string::npos ? std::string::npos : b - a);
            if (!l.empty()) {
                TPrimitive t;
                t.Text = l;
                t.Font.Family = "DejaVu Sans Mono";
                t.Font.Size = pontos;
                t.X = margem;
                t.Y = margem + n * linha;
                t.W = p.Width - 2 * margem;
                // A line's box is the font's own line, taller than the
                // printer's line pitch: the ink of capitals and descenders
                // stays inside it (the next line's box overlaps, its ink
                // does not).
                t.H = std::max(linha, pontos * 25.4 / 72 * 1.2);
                p.Items.push_back(std::move(t));
            }
            if (b == std::string::npos) break;
            a = b + 1;
        }
        r.Pages.push_back(std::move(p));
        if (fim == std::string::npos) break;
        inicio = fim + 1;
    }
    return r;
}

}  // namespace report
