#pragma once
// TImpressaoDANFSE: the one place that prints, previews, writes as PDF and
// e-mails the DANFSe of the NFS-e of the fiscal-note tables. It holds an
// NFS-e component, the DANFSe printout and the e-mail component, set up once
// from the company's settings (its city gives the provider). A stored note's
// XML is written to a private folder of the operation, removed on every
// path, and loaded from there.
#include <memory>
#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/printouts/REZoNFSeXDANFSeFR.h"
#include "fiscal/printouts/REZoMail.h"
#include "platform/rtl/StringList.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TParametros;

class TImpressaoDANFSE {
public:
    // Reads through banco, or the main connection when null. Raises when
    // the company's city has no IBGE code.
    explicit TImpressaoDANFSE(db::TIBDatabase* banco = nullptr);
    ~TImpressaoDANFSE();
    TImpressaoDANFSE(const TImpressaoDANFSE&) = delete;
    TImpressaoDANFSE& operator=(const TImpressaoDANFSE&) = delete;

    nfse::TREZoNFSeX NFSe;
    nfse::TREZoNFSeXDANFSeFR DANFSE_FR;
    TREZoMail Mail;
    // The template every operation prints with: "Report/DANFSE.fr3" of the
    // program folder.
    std::string Modelo;
    // "nfse.arquivos.salvar_pdf": Imprimir also writes the PDF.
    bool FSalvarPDF = true;

    void CarregarConfiguracoes();
    void CarregarDadosEmitente();

    void Imprimir(int IDNotaFiscal, bool MostrarPreview);
    void Visualizar(int IDNotaFiscal);
    // The PDF of an NF-e's XML given by the caller, into Pasta (the
    // configured PDF folder when empty).
    void GerarPDF(const std::string& XML, int Situacao, const std::string& Pasta);
    // False when nothing was sent (no XML, the question answered No, no password).
    bool EnviarEmail(int IDNotaFiscal, const std::string& EMail, const rtl::TStringList& Anexos,
                     const rtl::TStringList& CC);
    // The note's XML from the repository; empty when there is none.
    std::string LerXMLNota(int IDNotaFiscal);

private:
    struct TArquivoTemporario;
    int LerSituacao(int IDNotaFiscal);
    bool CarregarNota(int IDNotaFiscal, TArquivoTemporario& arquivo);
    void CompletarItens(int IDNotaFiscal);
    TParametros& P();

    db::TIBDatabase* FBanco;
    std::unique_ptr<TParametros> FParametros;
};

// Every "<ChaveDigital>" element of the XML holding the key gets 32
// asterisks instead, so the key never leaves in a mail.
std::string MascararChaveDigital(const std::string& xml, const std::string& chave);

// The process's one module, made on first use.
TImpressaoDANFSE& ImpressaoDANFSE();
void LiberarImpressaoDANFSE();

}  // namespace quarv
