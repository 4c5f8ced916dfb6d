// ModernizacaoPublica202: the request pair "Nfsecabecmsg"/"Nfsedadosmsg" of a
// "def:" operation, no SOAP action, rates as whole numbers, the RPS with its
// own "rps" Id, a reason required to cancel, and errors in "Erro" elements
// ("ErroID", "ErroMensagem", "ErroSolucao").
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_ModernizacaoPublica202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_ModernizacaoPublica202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkInt;
        GerarIDRps = true;
    }
    void DefinirIDRps() override {
        const TIdentificacaoRps& i = FNFSe->IdentificacaoRps;
        FNFSe->InfID.ID = "rps" + rtl::SomenteNumeros(i.Numero) + i.Serie + Provedor().TipoRpsToStr(i.Tipo);
    }
};

class TNFSeR_ModernizacaoPublica202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceModernizacaoPublica202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Espacos, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        c.Corpo = "<def:" + std::string(n.Acao) + "><Nfsecabecmsg>" + Carregar(cab, cgEscapado) +
                  "</Nfsecabecmsg><Nfsedadosmsg>" + Carregar(msg, cgEscapado) + "</Nfsedadosmsg></def:" +
                  std::string(n.Acao) + ">";
        c.Respostas = {std::string(n.Acao) + "Return", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("def", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderModernizacaoPublica202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        FConfigGeral.UseCertificateHTTP = false;
        FConfigGeral.CancelamentoExigeMotivo = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
        // Its messages are the plain ABRASF 2.02 layout, validated against
        // the published schema; its cancellation, and the replacement that
        // holds it, carry a reason that layout has no place for, and go
        // unvalidated.
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        FConfigSchemas.CancelarNFSe.clear();
        FConfigSchemas.SubstituirNFSe.clear();
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_ModernizacaoPublica202, TNFSeR_ModernizacaoPublica202,
                           TREZoNFSeXWebserviceModernizacaoPublica202)

    // The service's "Erro" elements (under the list, or under the node
    // itself). An answer without any is read the family's way, so that an
    // error told in "MensagemRetorno" is not taken for success.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view lista,
                           std::string_view mensagem) override {
        xml::TXmlNode grupo = raiz.Child(lista);
        if (grupo.IsNull()) grupo = raiz;
        const std::vector<xml::TXmlNode> itens = grupo.Children("Erro");
        if (itens.empty()) return TREZoNFSeProviderABRASFv2::LerListaMensagens(raiz, r, lista, mensagem);
        for (const xml::TXmlNode& e : itens)
            r.Erros.Adicionar(TNFSeRClass::Texto(e, "ErroID"), TNFSeRClass::Texto(e, "ErroMensagem"),
                              TNFSeRClass::Texto(e, "ErroSolucao"));
    }
};

namespace membros {
void RegistrarModernizacaoPublica() {
    RegistrarClasseProvedor<TREZoNFSeProviderModernizacaoPublica202>("TREZoNFSeProviderModernizacaoPublica202");
}
}  // namespace membros

}  // namespace quarv::nfse
