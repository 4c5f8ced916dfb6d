// TcheInfo204: one NFS-e at a time (GerarNfse), the query by RPS and the
// cancellation only, with a header of its own that carries the
// municipality, the user and the password.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

class TNFSeW_TcheInfo204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_TcheInfo204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCodigoPaisServico = -1;
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_TcheInfo204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceTcheInfo204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        std::string_view nome;
        switch (s) {
            case svGerarNFSe: nome = "GERARNFSE"; break;
            case svConsultarNFSeRps: nome = "CONSULTARNFSERPS"; break;
            case svCancelarNFSe: nome = "CANCELARNFSE"; break;
            default: return false;
        }
        const std::string ns(NameSpaceABRASFv2);
        c.Acao = ns + "action/ANFSEWEBSERVICE." + std::string(nome);
        c.Corpo = CorpoPadraoA("nfse:NfseWebService." + std::string(nome), cab, msg, cgEscapado, "nfse:");
        // The inner names are written with a capital N only.
        c.Corpo = Substituir(Substituir(std::move(c.Corpo), "nfse:nfseCabecMsg", "nfse:Nfsecabecmsg"),
                             "nfse:nfseDadosMsg", "nfse:Nfsedadosmsg");
        c.Respostas = {"Outputxml", std::string(NomesABRASF(s).Resposta)};
        c.NameSpaces = {DeclaracaoNS("nfse", ns)};
        return true;
    }
};

class TREZoNFSeProviderTcheInfo204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        // The 2.04 layout (its taker is "TomadorServico"), which no schema
        // the installation carries describes: the ABRASF 2.02 one names the
        // taker otherwise, the 2.04 one asks for the IBS and CBS groups.
        SchemasDisponiveis = false;
        TConfigGeral& g = FConfigGeral;
        // The declaration and the cancellation carry the family's Id, so
        // that each signature refers to what it signs (a signature of the
        // whole document made on an RPS does not verify in the message).
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
        s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
        FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
        FConfigAssinar.IdAtrib = false;
        DefinirVersoes(*this, "2.04", "2.04", false);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        // Built now, from the environment and the issuer of this moment.
        const TGeralConfNFSe& geral = FAOwner->Configuracoes().Geral();
        FConfigMsgDados.DadosCabecalho =
            "<cabecalho versao=\"1.00\" xmlns=\"" + std::string(NameSpaceABRASFv2) + "\"><versaoDados>2.04</versaoDados>"
            "<CodigoIBGE>" + (g.Ambiente == 1 ? std::string("9999999") : g.CodIBGE) + "</CodigoIBGE><CpfCnpj>" +
            xml::EscapeText(geral.Emitente.WSUser) + "</CpfCnpj><Token>" + xml::EscapeText(geral.Emitente.WSSenha) +
            "</Token></cabecalho>";
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_TcheInfo204, TNFSeR_TcheInfo204, TREZoNFSeXWebserviceTcheInfo204)
};

namespace membros {
void RegistrarTcheInfo() { RegistrarClasseProvedor<TREZoNFSeProviderTcheInfo204>("TREZoNFSeProviderTcheInfo204"); }
}  // namespace membros

}  // namespace quarv::nfse
