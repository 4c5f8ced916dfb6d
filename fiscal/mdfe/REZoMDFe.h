#pragma once
// TREZoMDFe: the MDF-e component (model 58). On top of the fiscal-document
// base it knows the MDF-e names and namespace, its services table (every
// state served by one national authoriser), the schema files of the
// messages, modals and events, the status codes that mean authorised,
// processed or cancelled, and the QR-code address (signed in contingency).
// It owns the document list, the event being built and the service
// requests, and links one printout.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/mdfe/REZoMDFeConfiguracoes.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"

namespace quarv {

namespace mdfe {
class TWebServices;
class TManifestos;
}  // namespace mdfe

class TREZoMDFeDAMDFeClass;

class EREZoMDFeException : public EREZoDFeException {
public:
    using EREZoDFeException::EREZoDFeException;
};

enum TStatusREZoMDFe : uint8_t {
    stMDFeIdle, stMDFeStatusServico, stMDFeRecepcao, stMDFeRetRecepcao, stMDFeConsulta, stMDFeRecibo,
    stMDFeEmail, stMDFeEvento, stMDFeDistDFeInt, stMDFeEnvioWebService
};

class TREZoMDFe : public TREZoDFe {
public:
    TREZoMDFe();
    ~TREZoMDFe() override;

    TConfiguracoesMDFe& Configuracoes() const {
        return static_cast<TConfiguracoesMDFe&>(TREZoDFe::Configuracoes());
    }
    mdfe::TManifestos& Manifestos() { return *FManifestos; }
    mdfe::TWebServices& WebServices() { return *FWebServices; }
    mdfe::TEventoMDFe& EventoMDFe() { return FEventoMDFe; }
    // When set, it may change the signed text (the issuer is checked anyway).
    std::function<void(std::string& xml)> OnAntesDeAssinar;

    // The printout, linked both ways.
    TREZoMDFeDAMDFeClass* DAMDFE() const { return FDAMDFE; }
    void SetDAMDFE(TREZoMDFeDAMDFeClass* d);
    TREZoMDFeDAMDFeClass& DAMDFEObrigatorio() const;
    void ImprimirEvento();

    TStatusREZoMDFe Status() const { return FStatus; }
    void SetStatus(TStatusREZoMDFe s);

    std::string GetNomeModeloDFe() const override { return "MDFe"; }
    std::string GetNameSpaceURI() const override;
    std::string ObterNomeSchema(std::string_view servico) const override;
    void EnviarEmail(std::string_view sPara, std::string_view sAssunto, const rtl::TStringList& sMensagem,
                     const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                     const std::string* stream = nullptr, std::string_view nomeArq = {},
                     const rtl::TStringList* sReplyTo = nullptr, const rtl::TStringList* sBCC = nullptr) override;

    static bool CstatConfirmada(int v) { return v == 100 || v == 150; }
    static bool CstatProcessado(int v) { return v == 100 || v == 110 || v == 150 || v == 301 || v == 302; }
    static bool CstatCancelada(int v) { return v == 101 || v == 151 || v == 155; }

    void LerServicoDeParams(mdfe::TServicoMDFe layout, double& versao, std::string& url);
    using TREZoDFe::LerServicoDeParams;
    using TREZoDFe::LerVersaoDeParams;
    std::string LerVersaoDeParams(mdfe::TServicoMDFe layout);

    mdfe::TSchemaMDFe IdentificaSchemaModal(std::string_view xml) const;
    std::string GerarNomeArqSchema(mdfe::TServicoMDFe layout, double versao);
    std::string GerarNomeArqSchemaModal(std::string_view xml, double versao) const;
    std::string GerarNomeArqSchemaEvento(mdfe::TSchemaMDFe schema, double versao) const;

    // "chMDFe=...&tpAmb=..." on the portal's QR-code page; contingency adds
    // "&sign=" with the key signed by the certificate.
    std::string GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, std::string_view chave, TpcnTipoEmissao tpEmis);
    std::string GetURLConsulta(int cUF, TpcnTipoAmbiente tpAmb);

    // The situation of a key (the list is emptied first) or of every loaded
    // document; false when a query failed.
    bool Consultar(std::string_view chave = {}, bool extrairEventos = false);
    // Sends the one event of EventoMDFe, filling what the loaded documents know.
    bool EnviarEvento(int64_t idLote);
    bool DistribuicaoDFe(std::string_view CNPJCPF, std::string_view ultNSU, std::string_view NSU,
                         std::string_view chMDFe);
    bool DistribuicaoDFePorUltNSU(std::string_view CNPJCPF, std::string_view ultNSU) {
        return DistribuicaoDFe(CNPJCPF, ultNSU, {}, {});
    }

    // Called by the printout when it is destroyed.
    void DAMDFEDestruido() { FDAMDFE = nullptr; }

private:
    TStatusREZoMDFe FStatus = stMDFeIdle;
    std::unique_ptr<mdfe::TManifestos> FManifestos;
    mdfe::TEventoMDFe FEventoMDFe;
    std::unique_ptr<mdfe::TWebServices> FWebServices;
    TREZoMDFeDAMDFeClass* FDAMDFE = nullptr;
};

}  // namespace quarv
