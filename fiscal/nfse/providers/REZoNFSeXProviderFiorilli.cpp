// Fiorilli200: the message raw in a "ws:" operation followed by the user
// name and the password, the operation as the SOAP action; line breaks of
// the description written "\s\n"; signed only when neither the component
// nor the city says otherwise; the batch number sent as an integer.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

#include <cctype>

namespace quarv::nfse {

class TNFSeW_Fiorilli200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Fiorilli200"; }
};

class TNFSeR_Fiorilli200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceFiorilli200 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        std::string t = TratarRetorno(NormatizarXmlUTF8(r), {Declaracao, Corpo});
        t = Substituir(Substituir(std::move(t), "&#xd;", ""), "\n", "\\s\\n");
        return TratarRetorno(std::move(t), {Entidades, Prefixos, Quebras, EComercial});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        std::string o(n.Acao);
        o[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(o[0])));
        const TEmitenteConfNFSe& e = FREZoNFSe->Configuracoes().Geral().Emitente;
        c.Acao = o;
        c.Corpo = Elemento("ws:" + o, msg + ElementoEscapado("username", e.WSUser) + ElementoEscapado("password", e.WSSenha));
        c.Respostas = {std::string(n.Resposta)};
        c.NameSpaces = {DeclaracaoNS("ws", JuntarUrl(NameSpaceCidade(), "/"))};
        return true;
    }
};

class TREZoNFSeProviderFiorilli200 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // Its published schema (the ABRASF 2.01 layout) is installed: every
        // message is validated against it before it is sent.
        SetSchemas("nfse_v201.xsd");
        SchemasDisponiveis = true;
        TConfigGeral& g = FConfigGeral;
        g.SeparadorLinhas = "\\s\\n";
        g.FaixaExigeNumeroFinal = true;
        g.Autenticacao.RequerLogin = true;
        const bool naoAssinar = rtl::LowerCase(g.Params.ValorParametro("Assinar")).find("naoassinar") != std::string::npos;
        if (FAOwner->Configuracoes().Geral().Assinaturas == taConfigProvedor && !naoAssinar) {
            TConfigAssinar& a = FConfigAssinar;
            a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        }
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Fiorilli200, TNFSeR_Fiorilli200, TREZoNFSeXWebserviceFiorilli200)

    // The batch number as an integer ("007" is 7); one that is not a number
    // is refused, as a missing one is.
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        const std::string n = rtl::Trim(r.NumeroLote);
        bool numero = !n.empty() && n.size() <= 18;
        for (char ch : n) numero = numero && std::isdigit(static_cast<unsigned char>(ch));
        if (!numero) return void(r.Erros.Adicionar(erros::NumeroLote));
        r.NumeroLote = std::to_string(std::stoll(n));
        TREZoNFSeProviderABRASFv2::MontarPedidoEmite(r);
    }
};

namespace membros {
void RegistrarFiorilli() { RegistrarClasseProvedor<TREZoNFSeProviderFiorilli200>("TREZoNFSeProviderFiorilli200"); }
}  // namespace membros

}  // namespace quarv::nfse
