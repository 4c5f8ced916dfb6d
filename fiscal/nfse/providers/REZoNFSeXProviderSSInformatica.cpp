// SSInformatica203: the ABRASF request pair, every call authenticated by a
// WS-Security UsernameToken in the SOAP header (a fresh nonce and creation
// time on each call).
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {


class TNFSeW_SSInformatica203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SSInformatica203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
    }
};

class TNFSeR_SSInformatica203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSSInformatica203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Prefixos});
    }

    // The UsernameToken of one call: nonce from the system's random source,
    // the time of the configured state with its offset, the CNPJ as
    // password, and the token's Id from the SHA-1 of the three.
    std::string ObterCabecalhoSeguranca() {
        const std::string bytes = rtl::RandomBytes(4);
        uint32_t v = 0;
        for (unsigned char b : bytes) v = (v << 8) | b;
        const std::string nonce = rtl::Base64Encode(std::to_string(v % 99999999u));
        const TWebServicesConf& w = Configuracoes().WebServices();
        // Now on the clock of the zone whose offset follows it.
        const rtl::TDateTime agora = AgoraNoFuso(w.UF(), w.TimeZoneConf);
        const std::string criado =
            rtl::FormatDateTime("yyyy-mm-dd", agora) + "T" + rtl::FormatDateTime("hh:nn:ss", agora) + OffsetUTC(agora, w.UF(), w.TimeZoneConf);
        const std::string senha = rtl::Base64Encode(Configuracoes().Geral().Emitente.CNPJ);
        const std::string id =
            rtl::Base64Encode(rtl::HashBytes(rtl::THashAlgorithm::SHA1, nonce + criado + senha));
        return CabecalhoUsernameToken("UsernameToken-" + id, Configuracoes().Geral().Emitente.WSUser, senha, nonce,
                                      criado);
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        TListaNomes antes = {"outputXML"};
        if (s == svGerarNFSe) antes.emplace_back("nfseDadosMsg");
        if (!ChamadaPadraoNfse(s, cab, msg, c, std::move(antes))) return false;
        c.CabecalhoSoap = ObterCabecalhoSeguranca();
        return true;
    }
};

class TREZoNFSeProviderSSInformatica203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        FConfigGeral.Autenticacao.RequerLogin = true;
        FConfigAssinar.Rps = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SSInformatica203, TNFSeR_SSInformatica203, TREZoNFSeXWebserviceSSInformatica203)
};

namespace membros {
void RegistrarSSInformatica() {
    RegistrarClasseProvedor<TREZoNFSeProviderSSInformatica203>("TREZoNFSeProviderSSInformatica203");
}
}  // namespace membros

}  // namespace quarv::nfse
