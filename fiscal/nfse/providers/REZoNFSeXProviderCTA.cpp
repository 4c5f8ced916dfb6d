// CTA, layout 2.00: "RpsNfse" batches and "CancelaNfse" requests posted as
// one file of a multipart form, each with a "ChaveSeguranca" made of the
// issuer's CNPJ, access key and the moment of the request (SHA-256 hex in
// Base64 for the batch, SHA-1 in Base64 for the cancellation). The values
// of the messages are escaped.
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {
std::string CampoCTA(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }
}  // namespace

namespace {
// The security key of a batch: the Base64 of the lower-case SHA-256 hex.
std::string ChaveSegurancaLoteCTA(std::string_view texto) {
    return rtl::Base64Encode(rtl::LowerCase(rtl::SHA256Hex(texto)));
}
// The security key of a cancellation: the Base64 of the SHA-1 digest.
std::string ChaveSegurancaCancelamentoCTA(std::string_view texto) {
    return rtl::Base64Encode(rtl::HashBytes(rtl::THashAlgorithm::SHA1, texto));
}
}  // namespace

class TNFSeW_CTA200 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_CTA200"; }

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        xml::TXmlElementoPtr raiz = CriarElemento("Rps");
        auto texto = [&](xml::TXmlElemento& g, std::string_view nome, int min, int max, std::string_view valor, int o = 1) {
            g.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, o, valor, ""));
        };
        auto valor = [&](xml::TXmlElemento& g, std::string_view nome, int max, auto x) {
            g.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, max, 1, x, ""));
        };
        auto id = CriarElemento("IdentificacaoRps");
        texto(*id, "Numero", 1, 15, rtl::SomenteNumeros(n.IdentificacaoRps.Numero));
        id->Adicionar(AdicionarCampo(fkDatHor, "#2", "Competencia", 19, 19, 1, n.Competencia, ""));
        texto(*id, "TipodeTributacao", 1, 1, FProvedor->TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
        raiz->Adicionar(std::move(id));
        const TItemServicoCollection& itens = n.Servico.ItemServico;
        rtl::Currency total;
        for (int i = 0; i < 5; ++i) {
            const TItemServicoCollectionItem* it = i < itens.Count() ? &itens[i] : nullptr;
            auto s = CriarElemento("Servico" + std::to_string(i + 1));
            const double q = it ? it->Quantidade : 0;
            const rtl::Currency u = it ? it->ValorUnitario : rtl::Currency();
            s->Adicionar(AdicionarCampo(fkInt, "#1", "QuantidadeDoItem", 1, 10, 1, q, ""));
            texto(*s, "DescritivoDoItem", 1, 60, it ? it->Descricao : std::string());
            valor(*s, "ValorUnitarioDoItem", 15, u);
            valor(*s, "ValorTotalDoItem", 15, u * q);
            total += u * q;
            raiz->Adicionar(std::move(s));
        }
        if (itens.Count() > 5)
            AdicionarAlerta("#1", "Servico", "", "Número de ocorrências maior que o máximo permitido - Máximo 5");
        auto vl = CriarElemento("Valores");
        valor(*vl, "ValorTotalDosServicos", 15, total);
        valor(*vl, "ValorDeducoes", 15, v.ValorDeducoes);
        valor(*vl, "DescontoIncondicionado", 15, v.DescontoIncondicionado);
        valor(*vl, "DescontoCondicionado", 15, v.DescontoCondicionado);
        valor(*vl, "BaseDeCalculoDoISS", 15, v.BaseCalculo);
        valor(*vl, "Aliquota", 5, v.Aliquota);
        valor(*vl, "ValorIss", 15, v.ValorIss);
        raiz->Adicionar(std::move(vl));
        auto inf = CriarElemento("Informacoes");
        const int r = static_cast<int>(v.IssRetido);
        texto(*inf, "IssRetido", 1, 1, r == 0 ? "1" : r == 1 ? "2" : r == 2 ? "3" : "");
        texto(*inf, "ResponsavelRetencao", 1, 1, FProvedor->ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao));
        texto(*inf, "ItemListaServico", 1, 8, FormatarItemServico(n.Servico.ItemListaServico, FormatoItemListaServico),
              OcorrenciaItemListaServico);
        texto(*inf, "ClassificacaoCNAE", 1, 9, rtl::SomenteNumeros(n.Servico.CodigoCnae));
        inf->Adicionar(AdicionarCampo(fkStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, n.Servico.CodigoTributacaoMunicipio, ""));
        raiz->Adicionar(std::move(inf));
        auto ret = CriarElemento("ValoresRetencoes");
        valor(*ret, "AliquotaPIS", 15, v.AliquotaPis);
        valor(*ret, "ValorPIS", 15, v.ValorPis);
        valor(*ret, "AliquotaCOFINS", 15, v.AliquotaCofins);
        valor(*ret, "ValorCOFINS", 15, v.ValorCofins);
        valor(*ret, "AliquotaCSLL", 15, v.AliquotaCsll);
        valor(*ret, "ValorCSLL", 15, v.ValorCsll);
        valor(*ret, "BaseCalculoINSS", 15, v.BaseCalculo);
        valor(*ret, "AliquotaINSS", 15, v.AliquotaInss);
        valor(*ret, "ValorINSS", 15, v.ValorInss);
        valor(*ret, "AliquotaIR", 15, v.AliquotaIr);
        valor(*ret, "ValorIR", 15, v.ValorIr);
        raiz->Adicionar(std::move(ret));
        texto(*raiz, "Observacoes", 1, 1000, n.OutrasInformacoes);
        const TDadosTomador& t = n.Tomador;
        auto tm = CriarElemento("Tomador");
        const int tipo = static_cast<int>(t.IdentificacaoTomador.Tipo);
        texto(*tm, "Tipo", 1, 1, tipo == 1 ? "2" : tipo >= 2 && tipo <= 4 ? "1" : "");
        texto(*tm, "CpfCnpj", 1, 14, t.IdentificacaoTomador.CpfCnpj);
        texto(*tm, "InscricaoMunicipal", 1, 15, t.IdentificacaoTomador.InscricaoMunicipal);
        texto(*tm, "InscricaoEstadual", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
        texto(*tm, "RazaoSocial", 1, 115, t.RazaoSocial, 0);
        raiz->Adicionar(std::move(tm));
        auto en = CriarElemento("Endereco");
        texto(*en, "TipoLogradouro", 1, 50, t.Endereco.TipoLogradouro);
        texto(*en, "Logradouro", 1, 125, t.Endereco.Endereco);
        texto(*en, "Numero", 1, 10, t.Endereco.Numero);
        texto(*en, "Complemento", 1, 60, t.Endereco.Complemento);
        texto(*en, "Bairro", 1, 60, t.Endereco.Bairro);
        texto(*en, "CodigoMunicipio", 7, 7, rtl::SomenteNumeros(t.Endereco.CodigoMunicipio));
        texto(*en, "Uf", 2, 2, t.Endereco.UF);
        en->Adicionar(AdicionarCampo(fkInt, "#1", "CodigoPais", 4, 4, 1, t.Endereco.CodigoPais, ""));
        texto(*en, "Cep", 8, 8, rtl::SomenteNumeros(t.Endereco.CEP));
        texto(*en, "TelefoneContatoTomador", 1, 11, rtl::SomenteNumeros(t.Contato.Telefone));
        texto(*en, "EmailTomador", 1, 80, t.Contato.Email);
        raiz->Adicionar(std::move(en));
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

class TNFSeR_CTA200 : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_CTA200"; }
    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        FNFSe->tpXML = tpXML = Arquivo.find("NOTA") != std::string::npos ? txmlNFSe : txmlRPS;
        if (tpXML == txmlNFSe) ObterLink();
        return true;
    }
};

class TREZoNFSeXWebserviceCTA200 : public TREZoNFSeXWebserviceMulti2 {
public:
    using TREZoNFSeXWebserviceMulti2::TREZoNFSeXWebserviceMulti2;
    std::string Recepcionar(const std::string&, const std::string& m) override { return Executar("", m, {"Informacoes"}, {}); }
    std::string CancelarNFSe(const std::string&, const std::string& m) override {
        return Executar("", m, {"GerarNfseResposta"}, {});
    }
    std::string TratarXmlRetornado(const std::string& r) override {
        if (r.find("</") == std::string::npos)
            return "<a><mensagem><codigo></codigo><Mensagem>" + xml::EscapeText(Entidades(r)) +
                   "</Mensagem><Correcao></Correcao></mensagem></a>";
        return TratarRetorno(r, {EntidadesDeDocumento, Declaracao, EspacosTodos, Quebras});
    }
};

class TREZoNFSeProviderCTA200 : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.ExigeCodigoTributacaoMunicipio = true;   // its layout requires the element
        g.DetalharServico = true;
        g.ConsultaLoteRpsAposEnvio = false;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerChaveAcesso = true;
        g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.CancelarNfse = true;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        DefinirVersoes(*this, "2.00", "2.00", false);
        FConfigWebServices.AtribVersao = "versao";
        SetXmlNameSpace("");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override { return TNFSeWClass::Criar<TNFSeW_CTA200>(*this, nfse); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override { return TNFSeRClass::Criar<TNFSeR_CTA200>(*this, nfse); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        const std::string url = GetURLServico(servico);
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceCTA200>(&Componente(), "multipart/form-data", "POST", url, servico);
    }

    std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS v) override {
        switch (v) {
            case ttTribnoMun: return "0";
            case ttTribforaMun: return "1";
            case ttTribnoMunIsento:
            case ttTribforaMunIsento:
            case ttTribnoMunImune:
            case ttTribforaMunImune: return "2";
            case ttTribnoMunSuspensa:
            case ttTribforaMunSuspensa: return "3";
            case ttSimplesNacional: return "4";
            case ttRetidonoMun: return "5";
            default: return {};
        }
    }
    TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, std::string_view s) override {
        ok = true;
        if (s == "0") return ttTribnoMun;
        if (s == "1") return ttTribforaMun;
        if (s == "2") return ttTribforaMunImune;
        if (s == "3") return ttTribforaMunSuspensa;
        if (s == "4") return ttSimplesNacional;
        if (s == "5") return ttRetidonoMun;
        ok = false;
        return ttTribnoMun;
    }

    std::string AtributoIdLote(std::string_view numeroLote) override {
        if (FConfigGeral.Identificador.empty()) return {};
        return " " + FConfigGeral.Identificador + "=\"" + xml::EscapeAttribute(std::string(numeroLote)) + "\"";
    }
    std::string PrepararRpsLote(std::string_view x) override { return Elemento("Rps", ConteudoDoElemento(x, "Rps")); }

    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const std::string agora = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", rtl::Now());
        const TNFSe& primeiro = FAOwner->NotasFiscais()[0].NFSe();
        r.ArquivoEnvio = std::string(DeclaracaoUTF8) + "<RpsNfse versao=\"" + xml::EscapeAttribute(FConfigWebServices.VersaoAtrib) +
                         "\"" + p.IdAttr + ">" + CampoCTA("ChaveSeguranca", ChaveSegurancaLoteCTA(e.CNPJ + e.WSChaveAcesso + agora)) +
                         CampoCTA("Producao", AmbienteHomologacao(*this) ? "1" : "2") +
                         Elemento("Prestador", CampoCTA("DataEmissao", agora) + CampoCTA("Cnpj", e.CNPJ) +
                                                   CampoCTA("InscricaoEstadual",
                                                            primeiro.Prestador.IdentificacaoPrestador.InscricaoEstadual) +
                                                   CampoCTA("InscricaoMunicipal", e.InscMun) +
                                                   CampoCTA("OptanteSimplesNacional", SimNaoToStr(primeiro.OptanteSimplesNacional)) +
                                                   CampoCTA("IncentivoFiscal", SimNaoToStr(primeiro.IncentivadorCultural))) +
                         Elemento("ListaRps", p.Xml) + "</RpsNfse>";
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            const xml::TXmlNode rps = raiz.Child("Rps");
            r.NumeroRps = TNFSeRClass::Texto(rps, "NumeroRPS");
            r.DescSituacao = TNFSeRClass::Texto(rps, "EstadoDoRPS");
            TNFSeResumoCollectionItem& s = r.Resumos.New();
            s.NumeroRps = r.NumeroRps;
            s.Descricao = r.DescSituacao;
        });
    }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const std::string agora = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", rtl::Now());
        r.ArquivoEnvio =
            "<CancelaNfse " + FConfigWebServices.AtribVersao + "=\"" + xml::EscapeAttribute(FConfigWebServices.VersaoDados) +
            "\" Id=\"" + xml::EscapeAttribute(i.NumeroNFSe) + "\">" +
            CampoCTA("ChaveSeguranca", ChaveSegurancaCancelamentoCTA(e.CNPJ + e.WSChaveAcesso + agora)) +
            CampoCTA("Producao", AmbienteHomologacao(*this) ? "1" : "2") +
            Elemento("Prestador", CampoCTA("DataEmissao", agora) + CampoCTA("Cnpj", e.CNPJ)) +
            Elemento("Nfse", Elemento("IdentificacaoNfse", CampoCTA("Numero", i.NumeroNFSe) +
                                                               CampoCTA("Justificativa", i.MotCancelamento))) +
            "</CancelaNfse>";
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const bool comNfse = r.ArquivoRetorno.find("<nfse>") != std::string::npos;
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            const auto ler = [&](const xml::TXmlNode& nf) {
                using T = TNFSeRClass;
                r.NumeroNota = T::Texto(nf, "numero_nfse");
                r.SerieNota = T::Texto(nf, "serie_nfse");
                r.Data = T::DataPorTipo(nf, "data_nfse", fkDatBR);
                const std::string hora = T::Texto(nf, "hora_nfse");
                if (!hora.empty()) r.Data += T::TextoParaDataHora("1899-12-30T" + hora);
                r.Link = rtl::StringReplace(T::Texto(nf, "link_nfse"), "&amp;", "&", rtl::rfReplaceAll);
                r.Protocolo = T::Texto(nf, "cod_verificador_autenticidade");
                r.Situacao = T::Texto(nf, "situacao_codigo_nfse");
                r.DescSituacao = T::Texto(nf, "situacao_descricao_nfse");
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.NumeroNota = r.NumeroNota;
                s.Data = r.Data;
                s.Link = r.Link;
                s.Protocolo = r.Protocolo;
                s.Situacao = r.Situacao;
                s.Descricao = r.DescSituacao;
            };
            if (!comNfse) return ler(raiz);
            const auto notas = raiz.Children("nfse");
            if (notas.empty()) {
                if (r.Erros.Empty()) r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            for (const xml::TXmlNode& x : notas) {
                const std::string rps = TNFSeRClass::Texto(x.Child("rps"), "nro_recibo_provisorio");
                ler(x.Child("nf"));
                TNotasFiscais& lista = FAOwner->NotasFiscais();
                TNotaFiscal* nota = CarregarXmlNfse(rps.empty() ? lista.FindByNFSe(r.NumeroNota) : lista.FindByRps(rps), x);
                if (nota) SalvarXmlNfse(*nota);
            }
        });
        // (the service confirms by giving the note asked back: an answer
        // without it, or of another note, cancels nothing)
        if (!r.Erros.Empty()) return;
        const std::string pedida(rtl::Trim(r.InfCancelamento->NumeroNFSe));
        std::string outra;
        for (int i = 0; i < r.Resumos.Count(); ++i) {
            const std::string numero(rtl::Trim(r.Resumos[i].NumeroNota));
            if (numero == pedida) return;
            if (outra.empty()) outra = numero;
        }
        r.Erros.AdicionarCancelamentoNaoConfirmado(outra.empty() ? "a resposta não traz a NFS-e " + pedida + " (numero_nfse)"
                                                                 : "a resposta é da NFS-e " + outra + ", não da " + pedida);
        r.Sucesso = false;
    }

private:
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        xml::TXmlNode lista = raiz.LocalName() == "a" ? raiz : raiz.Child("a");
        if (lista.IsNull()) lista = raiz.Child("Rps");
        if (lista.IsNull()) return;
        auto msgs = lista.Children("mensagem");
        if (msgs.empty()) msgs = lista.Children("ListadeErros");
        for (const xml::TXmlNode& m : msgs) {
            std::string t;
            const xml::TXmlNode mm = m.Child("Mensagem");
            t = std::string(rtl::Trim(mm.IsNull() ? m.Text() : mm.Text()));
            if (!t.empty()) r.Erros.Adicionar("", t, "");
        }
    }
};

namespace membros {
void RegistrarCTA() { RegistrarClasseProvedor<TREZoNFSeProviderCTA200>("TREZoNFSeProviderCTA200"); }
}  // namespace membros

}  // namespace quarv::nfse
