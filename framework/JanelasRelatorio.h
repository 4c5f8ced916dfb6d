#pragma once
// What the report modules ask of the windows without knowing them: the
// preview of prepared pages and the printer set-up. The framework's windows
// register them (InstalarJanelasCadastro); until then both say they are not
// available.
#include <functional>
#include <memory>
#include <string>

#include "framework/Interfaces.h"

namespace report {
struct TPreparedReport;
struct TPrintJob;
class TSpooler;
}  // namespace report

namespace quarv {

// A preview to show: the pages, the print job's title ("" keeps the
// pages'), the window's caption ("" keeps its own), the spooler its print
// button sends through (null: the system's), its e-mail (null: the
// preview's own, through e-mail account 2) and its first zoom.
struct TPedidoVisualizacao {
    enum TZoom { zmNormal, zmLarguraPagina, zmPaginaInteira };
    std::shared_ptr<const report::TPreparedReport> Relatorio;
    std::string Titulo;
    std::string Legenda;
    report::TSpooler* Spooler = nullptr;
    std::function<void(const report::TPreparedReport&)> EnviarEmail;
    TZoom Zoom = zmNormal;
};

class IJanelasRelatorio {
public:
    virtual ~IJanelasRelatorio() = default;
    // Shows the preview modal and frees it.
    virtual void Visualizar(const TPedidoVisualizacao& pedido) = 0;
    // The printer set-up: printer and copies of the job; true when a
    // printer was chosen and confirmed.
    virtual bool EscolherImpressora(report::TPrintJob& trabalho) = 0;
};

void RegistrarJanelasRelatorio(IJanelasRelatorio* janelas);
IJanelasRelatorio& JanelasRelatorio();

}  // namespace quarv
