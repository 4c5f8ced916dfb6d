#pragma once
// TREZoCTe: the CT-e component (models 57, 64 and 67, the simplified CT-e).
// On top of the fiscal-document base it knows the CT-e document names and
// namespace, the services of its table by emission form (SVC-RS, SVC-SP and
// the EPEC authorisers), the schema files of the messages and modals, the
// status codes that mean authorised or cancelled, the QR-code address (signed
// in EPEC and FS-DA) and the 36-digit contingency code. It owns the document
// list, the event list and the service requests, and links one printout.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/cte/REZoCTeConfiguracoes.h"
#include "fiscal/cte/pcteEventoCTe.h"
#include "fiscal/dfe/REZoDFe.h"

namespace quarv {

namespace cte {
class TCTe;
class TWebServices;
class TConhecimentos;
}  // namespace cte

class TREZoCTeDACTEClass;

class EREZoCTeException : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

enum TStatusREZoCTe : uint8_t {
    stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta, stCTeCancelamento,
    stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe, stCTeEvento, stCTeDistDFeInt,
    stCTeEnvioWebService
};

class TREZoCTe : public TREZoDFe {
public:
    TREZoCTe();
    ~TREZoCTe() override;

    TConfiguracoesCTe& Configuracoes() const { return static_cast<TConfiguracoesCTe&>(TREZoDFe::Configuracoes()); }
    cte::TConhecimentos& Conhecimentos() { return *FConhecimentos; }
    cte::TWebServices& WebServices() { return *FWebServices; }
    cte::TEventoCTe& EventoCTe() { return FEventoCTe; }
    // When set, it may change the signed text (the issuer is checked anyway).
    std::function<void(std::string& xml)> OnAntesDeAssinar;

    // The printout, linked both ways: setting it points the printout back
    // here and clears the previous one's link; either side's destruction
    // clears the other's.
    TREZoCTeDACTEClass* DACTE() const { return FDACTE; }
    void SetDACTE(TREZoCTeDACTEClass* d);
    TREZoCTeDACTEClass& DACTEObrigatorio() const;
    void ImprimirEvento();
    void ImprimirEventoPDF();

    TStatusREZoCTe Status() const { return FStatus; }
    void SetStatus(TStatusREZoCTe s);

    std::string GetNomeModeloDFe() const override;
    std::string GetNameSpaceURI() const override;
    std::string ObterNomeSchema(std::string_view servico) const override;
    void EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                     const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                     const std::string* stream = nullptr, std::string_view nomeArq = {},
                     const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;

    static bool CstatConfirmada(int v) { return v == 100 || v == 150; }
    static bool CstatProcessado(int v) { return v == 100 || v == 150; }
    static bool CstatCancelada(int v) { return v == 101 || v == 151 || v == 155; }

    // The authoriser of the emission form (the configured state outside
    // contingency).
    std::string GetUFFormaEmissao() const;
    void LerServicoDeParams(cte::TServicoCTe layout, double& versao, std::string& url);
    using TREZoDFe::LerServicoDeParams;
    using TREZoDFe::LerVersaoDeParams;
    std::string LerVersaoDeParams(cte::TServicoCTe layout);

    cte::TSchemaCTe IdentificaSchemaModal(std::string_view xml) const;
    std::string GerarNomeArqSchema(cte::TServicoCTe layout, double versao);
    std::string GerarNomeArqSchemaModal(std::string_view xml, double versao) const;
    std::string GerarNomeArqSchemaEvento(cte::TSchemaCTe schema, double versao) const;

    // "chCTe=...&tpAmb=..." on the state's QR-code page; EPEC and FS-DA add
    // "&sign=" with the key signed by the certificate.
    std::string GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, TpcnTipoEmissao tpEmis, std::string_view chave,
                             double versao);
    std::string GetURLConsultaCTe(int cUF, TpcnTipoAmbiente tpAmb, double versao);
    static std::string GerarChaveContingencia(const cte::TCTe& cte);
    static bool GerarDigitoContingencia(int& digito, std::string_view texto);

    // The situation of a key (the list is emptied first) or of every loaded
    // document; false when a query failed.
    bool Consultar(std::string_view chave = {}, bool extrairEventos = false);
    // Sends the first event of EventoCTe (1 to 20 in the list), filling what
    // the loaded documents know.
    bool EnviarEvento(int64_t idLote);

    // The documents and events addressed to CNPJCPF (the request asks, in
    // this priority, for one NSU, one key, or everything after ultNSU).
    bool DistribuicaoDFe(int cUFAutor, std::string_view CNPJCPF, std::string_view ultNSU, std::string_view NSU,
                         std::string_view chCTe = {});
    bool DistribuicaoDFePorUltNSU(int cUFAutor, std::string_view CNPJCPF, std::string_view ultNSU) {
        return DistribuicaoDFe(cUFAutor, CNPJCPF, ultNSU, {}, {});
    }

    // Called by the printout when it is destroyed.
    void DACTEDestruido() { FDACTE = nullptr; }

private:
    TStatusREZoCTe FStatus = stCTeIdle;
    std::unique_ptr<cte::TConhecimentos> FConhecimentos;
    std::unique_ptr<cte::TWebServices> FWebServices;
    cte::TEventoCTe FEventoCTe;
    TREZoCTeDACTEClass* FDACTE = nullptr;
};

}  // namespace quarv
