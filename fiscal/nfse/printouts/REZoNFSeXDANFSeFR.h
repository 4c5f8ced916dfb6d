#pragma once
// TREZoNFSeXDANFSeFR: the DANFSe, the printed form of an NFS-e (or of its
// RPS), by a report template of our format. Each note becomes ten named
// memory data sets (Identificacao, Prestador, Tomador, Intermediario,
// Transportadora, Servicos, Parametros, ItensServico, CondicaoPagamento,
// CondicaoPagamentoParcelas), whose names and fields are the contract with
// the template; the objects "Canhoto", "Memo12", "Memo13", "Page2" and
// "imgQrCode" of the template are shown, relabelled or filled by the rules of
// the printout. It previews, prints and writes PDF to a file or to memory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeXDANFSeClass.h"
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

namespace quarv::impressao {
struct TConjuntoImpressao;
}

namespace quarv::nfse {

class EREZoNFSeXDANFSeFR : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TREZoNFSeXDANFSeFR : public TREZoNFSeXDANFSeClass {
public:
    TREZoNFSeXDANFSeFR();
    ~TREZoNFSeXDANFSeFR() override;

    // The template: a file name ending in ".fr3" or the template's own text.
    std::string FastFile;
    int EspessuraBorda = 1;
    bool IncorporarFontesPdf = false;
    bool IncorporarBackgroundPdf = false;

    void ImprimirDANFSe(TNFSe* nfse = nullptr) override;
    void ImprimirDANFSePDF(TNFSe* nfse = nullptr) override;
    void ImprimirDANFSePDF(std::string& destino, TNFSe* nfse = nullptr) override;

    // The data set of the name ("Identificacao" ...), null for another.
    db::TClientDataSet* DataSet(const std::string& nome) const;
    // The pages of the last preparation.
    const report::TPreparedReport& Paginas() const { return FPaginas; }
    // Prepares the pages of the note given, or of the note selection (the
    // note index: 0 or less every note of the component, n the n-th).
    bool PrepararRelatorio(TNFSe* nfse = nullptr);
    // The ten data sets filled from one note.
    void CarregarDados(TNFSe& nfse);
    // 0 or less: every note; n: the n-th.
    int IndiceImpressao = -1;

    // Where printouts go and how the preview is shown: the system's spooler
    // and a modal preview window unless set (tests set both).
    static report::TSpooler* Spooler;
    static std::function<void(report::TFormVisualizaRelatorio&)> MostrarPreview;

private:
    void CarregarModelo();
    void AplicarMargens();
    void Preparar(TNFSe& nfse, bool limpar);
    void AntesDeImprimir(report::TBeforePrintItem& item);
    std::string ExportarPDF();

    void CarregaIdentificacao(TNFSe& n);
    void CarregaPrestador(TNFSe& n);
    void CarregaTomador(TNFSe& n);
    void CarregaIntermediario(TNFSe& n);
    void CarregaTransportadora(TNFSe& n);
    void CarregaServicos(TNFSe& n);
    void CarregaItensServico(TNFSe& n);
    void CarregaParametros(TNFSe& n);
    void CarregaCondicaoPagamento(TNFSe& n);

    std::unique_ptr<report::TReport> FReport;
    report::TPreparedReport FPaginas;
    bool FPreparou = false;
    // The template's text, as loaded.
    std::string FModelo;
    bool FRps = false;
    std::vector<std::unique_ptr<impressao::TConjuntoImpressao>> FConjuntos;
};

// Texts of the printout: the document number ("0000.00000000123"), a CNPJ
// ("99.999.999/9999-99" of letters and digits) and a CEP ("99999-999").
std::string NumeroDocumentoDANFSe(std::string_view numero);
std::string FormatarCNPJDANFSe(std::string_view cnpj);
std::string FormatarCEPDANFSe(std::string_view cep);

}  // namespace quarv::nfse
