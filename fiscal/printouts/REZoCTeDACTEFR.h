#pragma once
// TREZoCTeDACTEFR: the DACTE of CT-e and CT-e OS, the printout of CT-e
// events and of a voided number range, by report templates of our banded
// format. The documents reach the templates only through thirty named memory
// data sets (names, fields, types and sizes are the contract with the
// templates); the named bands "ChildCorrecao", "ChildJustificativa",
// "ChildComprovanteEntrega", "ChildCancComp", "DadosCorrecao",
// "ChildRodoviarioLotacao" and the picture "ImgQrCode" are chosen or drawn
// while the pages are laid out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/cte/REZoCTeDACTEClass.h"
#include "fiscal/dfe/pcnConversaoEvento.h"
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

class TRetornoInutilizacao;
namespace cte {
class TCTe;
class TEventoCTe;
}  // namespace cte

class EREZoCTeDACTEFR : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TREZoCTeDACTEFR : public TREZoCTeDACTEClass {
public:
    TREZoCTeDACTEFR();
    ~TREZoCTeDACTEFR() override;

    // A file name ending in ".fr3" (any case), or else the template's text.
    std::string FastFile;
    std::string FastFileEvento;
    // A file name only.
    std::string FastFileInutilizacao;
    int EspessuraBorda = 1;

    // The data set of that name (case ignored); nullptr for another name.
    db::TClientDataSet* DataSet(const std::string& nome) const;
    report::TReport& Report() { return *FReport; }
    // The pages of the last preparation.
    const report::TPreparedReport& Paginas() const { return FPaginas; }

    // The pages prepared for every CT-e of the component (events, voiding);
    // nullptr when the template is blank or nothing was prepared.
    const report::TPreparedReport* PreparedReport();
    const report::TPreparedReport* PreparedReportEvento();
    const report::TPreparedReport* PreparedReportInutilizacao();

    virtual bool PrepareReport(cte::TCTe* CTE = nullptr);
    virtual bool PrepareReportEvento();
    virtual bool PrepareReportInutilizacao();

    void ImprimirDACTE(cte::TCTe* CTE = nullptr) override;
    // (The stream forms are the base's: this printout writes files only.)
    using TREZoCTeDACTEClass::ImprimirDACTEPDF;
    using TREZoCTeDACTEClass::ImprimirEVENTOPDF;
    void ImprimirDACTEPDF(cte::TCTe* CTE = nullptr) override;
    void ImprimirEVENTO(cte::TCTe* CTE = nullptr) override;
    void ImprimirEVENTOPDF(cte::TCTe* CTE = nullptr) override;
    void ImprimirINUTILIZACAO(cte::TCTe* CTE = nullptr) override;
    void ImprimirINUTILIZACAOPDF(cte::TCTe* CTE = nullptr) override;

    void LimparDataSets();
    void CarregaDadosCTe();
    void CarregaDadosEventos();
    void CarregaDadosInutilizacao();
    // The document, event list and voiding answer being printed (not owned).
    cte::TCTe* FCTe = nullptr;
    cte::TEventoCTe* FEvento = nullptr;
    const TRetornoInutilizacao* FInutilizacao = nullptr;

    // The type of the last event printed, for the choice of bands (shared by
    // every printout of the process).
    static TpcnTpEvento UltimoTipoEvento;
    // Where printouts go and how the preview is shown: the system's spooler
    // and a modal preview window unless set (tests set both).
    static report::TSpooler* Spooler;
    static std::function<void(report::TFormVisualizaRelatorio&)> MostrarPreview;

private:
    enum class TTipoModelo { DACTE, Evento, Inutilizacao };
    void CarregarModelo(TTipoModelo tipo);
    void AplicaMargens();
    void Preparar(bool limpar);
    void VisualizarOuImprimir();
    void ExportarPDF(const std::string& titulo, const std::string& padrao);
    void frxReportBeforePrint(report::TBeforePrintItem& item);
    std::string Quebras(const std::string& texto) const;
    void CarregaIdentificacao();
    void CarregaTomador();
    void CarregaParte(const char* conjunto, const std::string& cnpj, const std::string& nome,
                      const std::string* fantasia, const std::string& ie, const std::string& fone,
                      const std::string& xLgr, const std::string& nro, const std::string& xCpl,
                      const std::string& xBairro, int cMun, const std::string& xMun, const std::string& uf, int cep,
                      const int* cPais, const std::string* xPais, bool emitente);
    void CarregaDadosNotasFiscais();
    void CarregaParametros();
    void CarregaCalculoImposto();
    void CarregaVolumes();
    void CarregaComponentesPrestacao();
    void CarregaInformacoesAdicionais();
    void CarregaSeguro();
    void CarregaModalRodoviario();
    void CarregaModalAereo();
    void CarregaMultiModal();
    void CarregaModalAquaviario();
    void CarregaDocAnterior();
    void CarregaAnuladoComple();
    void CarregaProdutosPerigosos();
    void CarregaVeiculosNovos();
    void CarregaInfServico();
    void CarregaInfTribFed();
    void CarregaPercurso();

    std::unique_ptr<report::TReport> FReport;
    report::TPreparedReport FPaginas;
    bool FPreparouPaginas = false;
    std::vector<std::unique_ptr<impressao::TConjuntoImpressao>> FConjuntos;
};

// Accent stripping of the printed city names: capitals, accented letters to
// their base letter, other characters above 127 to a space; space, "-",
// digits and letters stay, anything else is dropped.
std::string RemoverAcentosMaiusculas(const std::string& texto);

}  // namespace quarv
