// Elmar202 (data version 2.02) on its REST service: the emission posts the
// RPS inside a bare "<LoteRps>" (a synchronous batch inside the ABRASF
// request pair under "nfse") to the operation's address + "/<user>/api/Rps/
// Xml/<CNPJ>", with "Authorization: Bearer <access key>" on every call. The
// service names no address for its queries, cancellation or substitution:
// they are refused ("X001") with nothing sent, not sent to the path of the
// last emission. An emission answer that carries the ABRASF message list is
// read for its messages, so an error it tells is not a success.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_Elmar202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_Elmar202"; }
};

class TNFSeR_Elmar202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceElmar202 : public TREZoNFSeXWebserviceRest {
public:
    using TREZoNFSeXWebserviceRest::TREZoNFSeXWebserviceRest;

    std::string Recepcionar(const std::string&, const std::string& msg) override { return Executar({}, msg, {}, {}); }
    std::string GerarNFSe(const std::string&, const std::string& msg) override { return Executar({}, msg, {}, {}); }
    // The ABRASF request pair, its "nfse" prefix left undeclared: the REST
    // service gets the body as it is.
    std::string RecepcionarSincrono(const std::string& cab, const std::string& msg) override {
        DadosMsg = msg;
        const std::string ns(NameSpaceServicoABRASF);
        return Executar(ns + "/RecepcionarLoteRpsSincrono", CorpoPadraoA("nfse:RecepcionarLoteRpsSincronoRequest", cab, msg),
                        {"outputXML", "EnviarLoteRpsSincronoResposta"}, {DeclaracaoNS("nfse", ns)});
    }
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetorno(r, {Corpo, Entidades}); }
    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TREZoNFSeXWebserviceRest::DefinirCabecalhos(h);
        h.Set("Authorization", "Bearer " + Configuracoes().Geral().Emitente.WSChaveAcesso);
    }
};

class TREZoNFSeProviderElmar202 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    // The user is a step of the emission's path.
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        const bool emissao = servico == svRecepcionar || servico == svRecepcionarSincrono || servico == svGerarNFSe;
        return TREZoNFSeProviderABRASFv2::CredenciaisDoPedido(servico) | (emissao ? crUsuario : 0u);
    }
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        DefinirVersoes(*this, "2.02", "2.02", false);
        // (the access key in every request's header)
        FConfigGeral.Autenticacao.RequerChaveAcesso = true;
        // No schema is carried: nothing is validated, and the operations
        // without an address of their own are refused.
        SchemasDisponiveis = false;
        TConfigSchemas& s = FConfigSchemas;
        s.SetSchemas("***");
        s.Recepcionar = s.RecepcionarSincrono = s.GerarNFSe = s.Teste = "nfse.xsd";
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_Elmar202>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_Elmar202>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        std::string url = GetURLServico(servico);
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceElmar202>(&Componente(), FTipo, FMetodo, JuntarUrl(url, FCaminho), servico);
    }

    // The RPS one after the other inside "<LoteRps>"; no batch number is
    // asked for.
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const int n = notas.Count();
        if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
        if (n > r.MaxRps)
            r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) + " RPS)" +
                                          " excedido. Quantidade atual: " + std::to_string(n));
        if (!r.Erros.Empty()) return;
        const bool assinar =
            (FConfigAssinar.Rps && (r.ModoEnvio == mdLoteAssincrono || r.ModoEnvio == mdLoteSincrono)) ||
            (FConfigAssinar.RpsGerarNFSe && r.ModoEnvio == mdGerarNFSe);
        std::string lote;
        for (int i = 0; i < n; ++i) {
            TNotaFiscal& nota = notas[i];
            nota.GerarXML();
            nota.XmlRps = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps));
            if (assinar && !AssinarRps(nota, {}, r)) return;
            SalvarXmlRps(nota);
            lote += PrepararRpsLote(RemoverDeclaracaoXml(nota.XmlRps));
        }
        r.ArquivoEnvio = "<LoteRps>" + lote + "</LoteRps>";
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        FCaminho = "/" + CodificarParaUrl(e.WSUser) + "/api/Rps/Xml/" + CodificarParaUrl(e.CNPJ);
        FMetodo = "POST";
        FTipo = "application/xml";
    }
    void MontarMensagemEmite(TNFSeEmiteResponse&, TNFSeParamsResponse&) override {}

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        // The answer is read whole, its messages or not: one that does not read is said so.
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerListaMensagens(raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
        });
    }

private:
    // Set by the emission; the path is appended to the operation's address.
    std::string FCaminho, FMetodo, FTipo;
};

namespace membros {
void RegistrarElmar() { RegistrarClasseProvedor<TREZoNFSeProviderElmar202>("TREZoNFSeProviderElmar202"); }
}  // namespace membros

}  // namespace quarv::nfse
