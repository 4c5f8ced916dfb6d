#pragma once
// TREZoNFeFRClass: the data-set filler of the NF-e DANFE and NFC-e DANFCE
// printouts. It owns the report (a template of our banded format), the PDF
// settings and eighteen named memory data sets, turns one document of the
// NF-e model into their rows, loads the template, prepares the pages with
// the rules applied to named template objects, and previews, prints or
// exports them. The data-set and field names, types, sizes and order are the
// contract with the templates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Pages.h"

namespace db {
class TClientDataSet;
}
namespace report {
class TReport;
class TSpooler;
class TFormVisualizaRelatorio;
struct TBeforePrintItem;
}  // namespace report
namespace rtl {
class TStream;
}

namespace quarv {

namespace impressao {
struct TConjuntoImpressao;
}

class TNFe;
class TEventoNFe;
class TRetInutNFe;
class TREZoDFeDANFeReport;
class TREZoNFeDANFEClass;
class TREZoNFeDANFCEClass;

enum TfrxPrintMode { pmDefault, pmSplit, pmJoin, pmScale };
enum TfrxZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };

class TREZoNFeFRClass {
public:
    // Raises "AOwner deve ser do tipo TREZoDFeDANFeReport" without an owner.
    explicit TREZoNFeFRClass(TREZoDFeDANFeReport* AOwner);
    ~TREZoNFeFRClass();
    TREZoNFeFRClass(const TREZoNFeFRClass&) = delete;
    TREZoNFeFRClass& operator=(const TREZoNFeFRClass&) = delete;

    // The document, event batch and voiding answer being printed (not owned).
    TNFe* FNFe = nullptr;
    TEventoNFe* FEvento = nullptr;
    TRetInutNFe* FInutilizacao = nullptr;

    std::string FFastFile, FFastFileEvento, FFastFileInutilizacao;
    TfrxPrintMode FPrintMode = pmDefault;
    int FPrintOnSheet = 0;
    bool FExibeCaptionButton = false;
    TfrxZoomMode FZoomModePadrao = zmDefault;
    std::vector<TBorderIcon> FBorderIcon{biSystemMenu, biMinimize, biMaximize};
    bool FIncorporarFontesPdf = true;
    bool FIncorporarBackgroundPdf = true;
    bool FOtimizaImpressaoPdf = true;
    bool FThreadSafe = false;

    // The data sets by name ("Identificacao" ...); nullptr for another name.
    db::TClientDataSet* DataSet(const std::string& nome) const;
    report::TReport& Report() { return *FfrxReport; }
    // The pages of the last preparation(s).
    const report::TPreparedReport& Paginas() const { return FPaginas; }
    // The file of the last PDF export ("" after a preparation without pages).
    const std::string& ArquivoPDF() const { return FArquivoPDF; }

    void SetDataSetsToFrxReport();
    void CarregaDadosNFe();
    void CarregaParametros();
    void CarregaIdentificacao();
    void CarregaEmitente();
    void CarregaDestinatario();
    void CarregaDadosProdutos();
    void CarregaCalculoImposto();
    void CarregaTransportador();
    void CarregaVeiculo();
    void CarregaVolumes();
    void CarregaDuplicatas();
    void CarregaISSQN();
    void CarregaLocalRetirada();
    void CarregaLocalEntrega();
    void CarregaFatura();
    void CarregaPagamentos();
    void CarregaInformacoesAdicionais();
    void CarregaDadosEventos();
    void CarregaDadosInutilizacao();

    bool PrepareReport(TNFe* NFE = nullptr);
    bool PrepareReportEvento(TNFe* NFE = nullptr);
    bool PrepareReportInutilizacao();
    void AplicaMargens();

    void ImprimirDANFE(TNFe* NFE = nullptr);
    void ImprimirDANFEResumido(TNFe* NFE = nullptr);
    void ImprimirDANFEPDF(TNFe* NFE = nullptr, rtl::TStream* AStream = nullptr);
    void ImprimirEVENTO(TNFe* NFE = nullptr);
    void ImprimirEVENTOPDF(TNFe* NFE = nullptr, rtl::TStream* AStream = nullptr);
    void ImprimirINUTILIZACAO(TNFe* NFE = nullptr);
    void ImprimirINUTILIZACAOPDF(rtl::TStream* AStream = nullptr);

    void AdicionaMensagem(const std::string& texto);
    static std::string RemoveAcentos(const std::string& texto);

    // Where printouts go and how the preview is shown: the system's spooler
    // and a modal preview window unless set (tests set both).
    static report::TSpooler* Spooler;
    static std::function<void(report::TFormVisualizaRelatorio&)> MostrarPreview;

private:
    enum class TTipoModelo { DANFE, Evento, Inutilizacao };
    void CarregarModelo(TTipoModelo tipo);
    void frxReportBeforePrint(report::TBeforePrintItem& item);
    void Preparar(bool limpar);
    void VisualizarOuImprimir();
    void ExportarPDF(const std::string& titulo, const std::string& arquivo, rtl::TStream* AStream);
    std::string NomePDF(const std::string& padrao) const;
    std::string TextoDuplicatas();
    std::string Linhas(const std::string& conjunto, const std::string& campo);
    void DefinirEventos();
    void DefinirInutilizacao();
    TREZoNFeDANFEClass* DANFE() const;
    TREZoNFeDANFCEClass* DANFCE() const;

    TREZoDFeDANFeReport* FDANFEClassOwner;
    std::unique_ptr<report::TReport> FfrxReport;
    report::TPreparedReport FPaginas;
    std::string FArquivoPDF;
    bool FPreparouPaginas = false;
    std::vector<std::unique_ptr<impressao::TConjuntoImpressao>> FConjuntos;
};

}  // namespace quarv
