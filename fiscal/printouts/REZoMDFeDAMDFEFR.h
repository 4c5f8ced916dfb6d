#pragma once
// TREZoMDFeDAMDFEFR: the DAMDFE of MDF-e and the printout of MDF-e events,
// by report templates of our banded format. The manifest reaches the
// templates only through twenty named memory data sets (names, fields, types
// and sizes are the contract with the templates), the report variables
// "CANCELADO", "ENCERRADO", "PREVISAO", "MUNDESCARGA" and "HOMOLOGACAO", and
// the picture "ImgQrCode" drawn while the pages are laid out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/mdfe/REZoMDFeDAMDFeClass.h"
#include "platform/report/Pages.h"
#include "platform/rtl/Exception.h"

namespace db {
class TClientDataSet;
}
namespace report {
class TReport;
class TSpooler;
class TFormVisualizaRelatorio;
struct TBeforePrintItem;
}  // namespace report

namespace quarv {

namespace impressao {
struct TConjuntoImpressao;
}

namespace mdfe {
class TMDFe;
class TEventoMDFe;
}  // namespace mdfe

class EREZoMDFeDAMDFEFR : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TREZoMDFeDAMDFEFR : public TREZoMDFeDAMDFeClass {
public:
    TREZoMDFeDAMDFEFR();
    ~TREZoMDFeDAMDFEFR() override;

    // A file name ending in ".fr3" (any case), or else the template's text.
    std::string FastFile;
    std::string FastFileEvento;
    // Kept with the component; the printing does not read them.
    int EspessuraBorda = 1;
    bool SelecionaImpressora = false;
    double TamanhoCanhoto = 0;
    double AlturaEstampaFiscal = 0;

    // The data set of that name (case ignored); nullptr for another name.
    db::TClientDataSet* DataSet(const std::string& nome) const;
    report::TReport& Report() { return *FReport; }
    // The pages of the last preparation.
    const report::TPreparedReport& Paginas() const { return FPaginas; }

    virtual bool PrepareReport(mdfe::TMDFe* MDFe = nullptr);
    virtual bool PrepareReportEvento();

    void ImprimirDAMDFe(mdfe::TMDFe* MDFe = nullptr) override;
    void ImprimirDAMDFePDF(mdfe::TMDFe* MDFe = nullptr) override;
    void ImprimirDAMDFePDF(std::string& stream, mdfe::TMDFe* MDFe = nullptr) override;
    void ImprimirEVENTO(mdfe::TMDFe* MDFe = nullptr) override;
    void ImprimirEVENTOPDF(mdfe::TMDFe* MDFe = nullptr) override;
    void ImprimirEVENTOPDF(std::string& stream, mdfe::TMDFe* MDFe = nullptr) override;

    void LimparDataSets();
    void CarregaDados();
    void CarregaDadosEventos();
    // The manifest and event list being printed (not owned).
    mdfe::TMDFe* FMDFe = nullptr;
    mdfe::TEventoMDFe* FEvento = nullptr;

    // Where printouts go and how the preview is shown: the system's spooler
    // and a modal preview window unless set (tests set both).
    static report::TSpooler* Spooler;
    static std::function<void(report::TFormVisualizaRelatorio&)> MostrarPreview;

private:
    void CarregarModelo(bool evento);
    void Preparar(bool limpar);
    void VisualizarOuImprimir();
    void frxReportBeforePrint(report::TBeforePrintItem& item);
    void CarregaIdentificacao();
    void CarregaEmitente();
    void CarregaDocumentos();
    void CarregaParametros();
    void CarregaModalRodo();
    void CarregaModalAereo();
    void CarregaModalAqua();
    void CarregaModalFerrov();
    void CarregaAquaviarioListas();
    void CarregaSeguroContratantesPerigosos();

    std::unique_ptr<report::TReport> FReport;
    report::TPreparedReport FPaginas;
    bool FPreparouPaginas = false;
    std::vector<std::unique_ptr<impressao::TConjuntoImpressao>> FConjuntos;
};

}  // namespace quarv
