// Sudoeste202: operation elements of its own ("def:" + the standard action,
// "Nfsecabecmsg"/"Nfsedadosmsg"), rates as fractions, the cancellation
// reason required, and errors in "Erro" elements with other child names.
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_Sudoeste202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Sudoeste202"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        GerarIDRps = true;
        DivAliq100 = !Provedor().ConfigGeral().Params.TemParametro("NaoDividir100");
    }
};

class TNFSeR_Sudoeste202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSudoeste202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, [](std::string t) { return Substituir(std::move(t), "@@RETORNO", ""); },
                                 Aparar, Entidades, Declaracao, Espacos, Prefixos});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        const std::string o(n.Acao);
        c.Corpo = Elemento("def:" + o, Elemento("Nfsecabecmsg", Carregar(cab, cgEscapado)) +
                                           Elemento("Nfsedadosmsg", Carregar(msg, cgEscapado)));
        c.Respostas = {o + "Return", std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("def", NameSpaceCidade())};
        return true;
    }
};

class TREZoNFSeProviderSudoeste202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // The plain ABRASF 2.02 layout, validated against the published
        // schema; but the cancellation, and the replacement that holds it,
        // carry a reason that layout has no place for, and go unvalidated.
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        FConfigSchemas.CancelarNFSe.clear();
        FConfigSchemas.SubstituirNFSe.clear();
        FConfigGeral.CancelamentoExigeMotivo = true;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        DefinirVersoes(*this, "2.02", "2.02", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Sudoeste202, TNFSeR_Sudoeste202, TREZoNFSeXWebserviceSudoeste202)

    // Every message found is an error: the "Erro" children of the list (or
    // the list itself), with the alternative names ErroID, ErroMensagem and
    // ErroSolucao.
    void LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r, std::string_view lista,
                           std::string_view) override {
        xml::TXmlNode grupo = raiz.Child(lista);
        if (grupo.IsNull()) grupo = raiz;
        std::vector<xml::TXmlNode> itens = grupo.Children("Erro");
        if (itens.empty()) itens.push_back(grupo);
        auto texto = [](const xml::TXmlNode& e, std::string_view a, std::string_view b) {
            std::string t = rtl::Trim(TNFSeRClass::Texto(e, a));
            return t.empty() ? rtl::Trim(TNFSeRClass::Texto(e, b)) : t;
        };
        for (const xml::TXmlNode& e : itens) {
            const std::string c = texto(e, "Codigo", "ErroID"), m = texto(e, "Mensagem", "ErroMensagem"),
                              k = texto(e, "Correcao", "ErroSolucao");
            if (c.empty() && m.empty() && k.empty()) continue;
            r.Erros.Adicionar(c, m, k);
        }
    }
};

namespace membros {
void RegistrarSudoeste() { RegistrarClasseProvedor<TREZoNFSeProviderSudoeste202>("TREZoNFSeProviderSudoeste202"); }
}  // namespace membros

}  // namespace quarv::nfse
