// SysISS202: the typical ABRASF 2.0x member. Emission is a synchronous batch
// signed on LoteRps; each operation is "ws:ws.<NAME>" holding the escaped
// message in "ws:<Name>in", under the action "wsaction/AWS.<NAME>", and its
// answer the ABRASF element inside "<Name>out".
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

namespace quarv::nfse {

// Adapts the family's ABRASF v2 classes to one provider by overriding a few hooks. The provider
// names the writer, reader and webservice that work with it, and sets the schema, versions and
// signing. For a call, MontarChamada turns the service into action, body and expected answer
// names, and TratarXmlRetornado later cleans the text that comes back. The reader is the family's
// as it stands.
class TNFSeW_SysISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SysISS202"; }
    void Configuracao() override {
        // The family's settings go first, so that the value below has the last word.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = 3;   // digits without the leading "0": 01.07 -> 107
    }
};

class TNFSeR_SysISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceSysISS202 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, EComercial, Aparar, Declaracao, Espacos, Quebras});
    }

protected:
    // The header parameter is unnamed because this member sends the message alone.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        static constexpr struct {
            TServicoNFSe Servico;
            std::string_view Nome;   // as the operation element writes it, in capitals
        } Tabela[] = {
            {svRecepcionar, "ENVIARLOTERPS"},
            {svRecepcionarSincrono, "ENVIARLOTERPSSINCRONO"},
            {svGerarNFSe, "GERARNFSE"},
            {svConsultarLote, "CONSULTARLOTERPS"},
            {svConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA"},
            {svConsultarNFSeRps, "CONSULTARNFSERPS"},
            {svConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO"},
            {svConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO"},
            {svCancelarNFSe, "CANCELARNFSE"},
            {svSubstituirNFSe, "SUBSTITUIRNFSE"},
        };
        for (const auto& t : Tabela) {
            if (t.Servico != s) continue;
            // "ENVIARLOTERPS" -> "Enviarloterps".
            std::string nome(t.Nome);
            // Starting at 1 keeps the first capital. svGerarNFSe thus gives the operation
            // "ws:ws.GERARNFSE", the input "ws:Gerarnfsein" and the answer "Gerarnfseout"; the
            // action keeps the capitals of the table.
            for (size_t i = 1; i < nome.size(); ++i) nome[i] = static_cast<char>(std::tolower(nome[i]));
            c.Acao = "wsaction/AWS." + std::string(t.Nome);
            c.Corpo = CorpoPadraoB("ws:ws." + std::string(t.Nome), "ws:" + nome + "in", msg, cgEscapado);
            // The wrapper comes first, then the ABRASF element it holds.
            c.Respostas = {nome + "out", std::string(NomesABRASF(s).Resposta)};
            c.NameSpaces = {DeclaracaoNS("ws", "ws")};
            return true;
        }
        // A service absent from the table leaves the call untouched and is reported as not
        // supported.
        return false;
    }
};

class TREZoNFSeProviderSysISS202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        UsarSchemasPublicados("ABRASF/2.02", "nfse_v202.xsd");
        FConfigGeral.FaixaExigeNumeroFinal = true;
        // Only the batch signature is set here; the other signing options stay as the family left
        // them.
        FConfigAssinar.LoteRps = true;
        DefinirVersoes(*this, "2.02", "2.02", false);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SysISS202, TNFSeR_SysISS202, TREZoNFSeXWebserviceSysISS202)
};

namespace membros {
void RegistrarSysISS() { RegistrarClasseProvedor<TREZoNFSeProviderSysISS202>("TREZoNFSeProviderSysISS202"); }
}  // namespace membros

}  // namespace quarv::nfse
