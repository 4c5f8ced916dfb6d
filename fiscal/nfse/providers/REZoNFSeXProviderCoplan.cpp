// Coplan201 (data version 2.01): the "Tributario" service, its operations
// "trib:nfse_web_service.<WORD>" holding the header and the message in CDATA;
// the federal amounts, the ISS amount and the discounts always written; the
// withholding party only when the ISS is withheld.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

#include <cctype>

namespace quarv::nfse {

// Writes the RPS XML with the field rules of this layout. The constructors are inherited, so the
// layout's differences all sit in Configuracao.
class TNFSeW_Coplan201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Coplan201"; }
    // Reads the withholding flag from FNFSe, so the note must be attached before this runs. The
    // base goes first, since the assignments after it replace its defaults.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        FormatoItemListaServico = 1;
        OcorrenciaInscricaoEstadualIdentificacao = 0;
        // Walks pointers to the inherited int fields, so each write through o changes the member
        // itself and not a copy.
        for (int* o : {&OcorrenciaValorPis, &OcorrenciaValorCofins, &OcorrenciaValorInss, &OcorrenciaValorIr,
                       &OcorrenciaValorCsll, &OcorrenciaValorIss, &OcorrenciaDescontoCondicionado,
                       &OcorrenciaDescontoIncondicionado})
            *o = 1;
        // "2": not withheld.
        OcorrenciaResponsavelRetencao = Provedor().IssRetidoToStr(FNFSe->Servico.Valores.IssRetido) == "2" ? -1 : 0;
    }
};

class TNFSeR_Coplan201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceCoplan201 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Declaracao, SemCDATA, Quebras});
    }

protected:
    // Fills c for one operation. When the service has no action name it returns false before
    // touching c.
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TNomesABRASF& n = NomesABRASF(s);
        if (n.Acao.empty()) return false;
        // "RecepcionarLoteRps" -> "RECEPCIONARLOTERPS" and "Recepcionarloterps".
        std::string acao(n.Acao), operacao(n.Operacao);
        // Only the action word changes for the range query, giving "CONSULTARNFSEFAIXA" in the
        // SOAP action and the outer element; pedido still comes from n.Operacao.
        if (s == svConsultarNFSePorFaixa) acao = "ConsultarNfseFaixa";
        std::string palavra = acao, pedido = operacao;
        // The cast to unsigned char matters because toupper is undefined for negative char values.
        for (char& ch : palavra) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // Starts at 1 to keep the first letter's case; an empty name skips the loop.
        for (size_t i = 1; i < pedido.size(); ++i)
            pedido[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(pedido[i])));
        // Cuts seven characters, the length of "request", whatever they are: a pedido of
        // "Xrequest" gives "Xresponse". It must follow the lowercasing, as the new ending is
        // lowercase.
        std::string resposta = pedido.substr(0, pedido.size() - 7) + "response";
        c.Acao = "Tributarioaction/ANFSE_WEB_SERVICE." + palavra;
        c.Corpo = Elemento("trib:nfse_web_service." + palavra,
                           CorpoPadraoA("trib:" + pedido, cab, msg, cgCDATA, "trib1:"));
        c.Respostas = {resposta, "outputXML", std::string(n.Resposta)};
        // The "trib1" address depends on the environment, while "trib" is the same in both.
        c.NameSpaces = {DeclaracaoNS("trib", "Tributario"),
                        DeclaracaoNS("trib1", Homologacao() ? "TributarioGx16New" : "Tributario_PRODUCAO_FULL")};
        return true;
    }
};

class TREZoNFSeProviderCoplan201 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    // The base configuration comes first so that these settings override it.
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
        DefinirVersoes(*this, "2.01", "2.01", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_Coplan201, TNFSeR_Coplan201, TREZoNFSeXWebserviceCoplan201)
};

namespace membros {
// The name is passed apart from the type, so renaming the class leaves the string unchanged.
void RegistrarCoplan() { RegistrarClasseProvedor<TREZoNFSeProviderCoplan201>("TREZoNFSeProviderCoplan201"); }
}  // namespace membros

}  // namespace quarv::nfse
