// SigISSWeb: one flat "notafiscal" document per note over REST, a JSON
// login whose answer is the token, the note posted with it, and the
// cancellation by a path of three percent-encoded segments.
//
// The token is kept by each component (its token answer), never shared by
// the process; no note or cancellation goes out without one, and the token
// is masked in saved files and the log.
#include <array>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

inline constexpr TMensagemErro SemUsuarioSig = erros::Usuario;
inline constexpr TMensagemErro SemSenhaSig = erros::Senha;
inline constexpr TMensagemErro SemMotivoSig{"X120", "Motivo do Cancelamento não informado."};
// The service's message of an operation done, which is no error.
constexpr std::string_view SucessoSig = "Operação concluída com sucesso";
inline constexpr TMensagemErro SemTokenSig{"X999", "Token de acesso não obtido: faça o login (GerarToken) antes desta operação."};

struct TTributacaoSig {
    TTributacao Valor;
    std::string_view Codigo, Descricao;
};
constexpr std::array<TTributacaoSig, 9> TributacoesSig{{
    {ttIsentaISS, "1", "1 - Isenta de ISS"},
    {ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
    {ttImune, "2", "2 - Imune"},
    {ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
    {ttNaoTributavel, "8", "8 - Não Tributável"},
    {ttTributavel, "4", "4 - Tributável"},
    {ttTributavelFixo, "7", "7 - Tributável Fixo"},
    {ttTributavelSN, "6", "6 - Tributável S.N."},
    {ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"},
}};

}  // namespace

// ---------------------------------------------------------------------------
// The "notafiscal" document

class TNFSeW_SigISSWeb : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_SigISSWeb"; }

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ",";
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        const TValores& v = n.Servico.Valores;
        xml::TXmlElementoPtr raiz = CriarElemento("notafiscal");
        xml::TXmlElemento& e = *raiz;
        auto texto = [&](std::string_view nome, int min, int max, std::string_view valor, int ocorrencia = 1) {
            e.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, ocorrencia, valor, ""));
        };
        auto valor = [&](std::string_view nome, auto x) { e.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, 15, 1, x, "")); };
        const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
        texto("cnpj_cpf_prestador", 11, 14, n.Prestador.IdentificacaoPrestador.CpfCnpj);
        texto("exterior_dest", 1, 1, doc.empty() ? "1" : "0");
        if (!doc.empty()) {
            texto("cnpj_cpf_destinatario", 11, 14, doc);
            texto("pessoa_destinatario", 1, 1, doc.size() < 14 ? "F" : "J");
            texto("ie_destinatario", 1, 16, t.IdentificacaoTomador.InscricaoEstadual);
            texto("im_destinatario", 1, 16, t.IdentificacaoTomador.InscricaoMunicipal);
        }
        texto("razao_social_destinatario", 1, 60, t.RazaoSocial);
        texto("endereco_destinatario", 1, 60, t.Endereco.Endereco);
        texto("numero_ende_destinatario", 1, 10, t.Endereco.Numero);
        texto("complemento_ende_destinatario", 1, 60, t.Endereco.Complemento);
        texto("bairro_destinatario", 1, 60, t.Endereco.Bairro);
        texto("cep_destinatario", 1, 8, t.Endereco.CEP);
        texto("cidade_destinatario", 1, 60, t.Endereco.xMunicipio);
        texto("uf_destinatario", 2, 2, t.Endereco.UF);
        texto("pais_destinatario", 1, 60, t.Endereco.xPais);
        texto("fone_destinatario", 1, 10, t.Contato.Telefone, 0);
        texto("email_destinatario", 1, 100, t.Contato.Email);
        valor("valor_nf", v.ValorServicos);
        valor("deducao", v.ValorDeducoes);
        valor("valor_servico", v.ValorLiquidoNfse);
        e.Adicionar(AdicionarCampo(fkDatBR, "#1", "data_emissao", 10, 10, 1, n.DataEmissao, ""));
        texto("forma_de_pagamento", 1, 100, n.CondicaoPagamento.InstrucaoPagamento);
        texto("descricao", 1, 100, n.Servico.Discriminacao);
        texto("id_codigo_servico", 1, 5, n.Servico.ItemListaServico);
        texto("cancelada", 1, 1, "N");
        const int r = static_cast<int>(v.IssRetido);
        texto("iss_retido", 1, 1, r == 0 ? "S" : r == 4 ? "F" : r == 5 ? "D" : "N");
        valor("aliq_iss", v.Aliquota);
        valor("valor_iss", v.ValorIss);
        const std::array<std::tuple<const char*, double, rtl::Currency>, 5> tributos{{
            {"pis", v.AliquotaPis, v.ValorPis}, {"cofins", v.AliquotaCofins, v.ValorCofins},
            {"csll", v.AliquotaCsll, v.ValorCsll}, {"irrf", v.AliquotaIr, v.ValorIr}, {"inss", v.AliquotaInss, v.ValorInss}}};
        for (const auto& [nome, aliquota, valorTributo] : tributos) {
            valor("bc_" + std::string(nome), v.BaseCalculo);
            valor("aliq_" + std::string(nome), aliquota);
            valor("valor_" + std::string(nome), valorTributo);
        }
        texto("sistema_gerador", 1, 60, n.verAplic);
        texto("serie_rps", 1, 10, n.IdentificacaoRps.Serie);
        texto("rps", 1, 10, n.IdentificacaoRps.Numero);
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// ---------------------------------------------------------------------------
// Reading a note or an RPS

class TNFSeR_SigISSWeb : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_SigISSWeb"; }

    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        const TNo e = d.Root();
        const bool nfse = Arquivo.find("<numero_nf>") != std::string::npos;
        TNFSe& n = *FNFSe;
        n.tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        TDadosPrestador& p = n.Prestador;
        TDadosTomador& t = n.Tomador;
        TValores& v = n.Servico.Valores;
        p.IdentificacaoPrestador.CpfCnpj = Texto(e, "cnpj_cpf_prestador");
        if (nfse) {
            p.IdentificacaoPrestador.Tipo = static_cast<TTipoPessoaNFSe>(Texto(e, "pessoa_prestador") == "J" ? 2 : 1);
            p.IdentificacaoPrestador.InscricaoEstadual = Texto(e, "ie_prestador");
            p.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "im_prestador");
            p.RazaoSocial = Texto(e, "razao_social_prestador");
            p.Endereco.Endereco = Texto(e, "endereco_prestador");
            p.Endereco.Numero = Texto(e, "numero_ende_prestador");
            p.Endereco.Bairro = Texto(e, "bairro_prestador");
            p.Endereco.CEP = Texto(e, "cep_prestador");
            p.Endereco.xMunicipio = Texto(e, "cidade_prestador");
            p.Endereco.UF = Texto(e, "uf_prestador");
            p.Contato.Telefone = Texto(e, "fone_prestador");
            p.Contato.Email = Texto(e, "email_prestador");
        }
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "cnpj_cpf_destinatario");
        t.IdentificacaoTomador.Tipo = static_cast<TTipoPessoaNFSe>(
            Texto(e, "exterior_dest") != "0" ? 4 : t.IdentificacaoTomador.CpfCnpj.size() == 14 ? 2 : 1);
        t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "ie_destinatario");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "im_destinatario");
        t.RazaoSocial = Texto(e, "razao_social_destinatario");
        t.Endereco.Endereco = Texto(e, "endereco_destinatario");
        t.Endereco.Numero = Texto(e, "numero_ende_destinatario");
        t.Endereco.Complemento = Texto(e, "complemento_ende_destinatario");
        t.Endereco.Bairro = Texto(e, "bairro_destinatario");
        t.Endereco.CEP = Texto(e, "cep_destinatario");
        t.Endereco.xMunicipio = Texto(e, "cidade_destinatario");
        t.Endereco.UF = Texto(e, "uf_destinatario");
        t.Endereco.xPais = Texto(e, "pais_destinatario");
        t.Contato.Telefone = Texto(e, "fone_destinatario");
        t.Contato.Email = Texto(e, "email_destinatario");
        if (nfse) {
            n.Numero = Texto(e, "numero_nf");
            n.SeriePrestacao = Texto(e, "serie");
            n.CondicaoPagamento.InstrucaoPagamento = Texto(e, "forma_de_pagamento");
        }
        n.DataEmissao = DataPorTipo(e, "data_emissao", fkDatBR);
        n.Servico.Discriminacao = RestaurarQuebras(Texto(e, "descricao"));
        if (nfse) LerItensDiscriminacao(n.Servico.Discriminacao);
        n.Servico.ItemListaServico = Texto(e, "id_codigo_servico");
        v.ValorServicos = Moeda(e, "valor_nf");
        v.ValorDeducoes = Moeda(e, "deducao");
        v.ValorLiquidoNfse = Moeda(e, "valor_servico");
        const std::string r = Texto(e, "iss_retido");
        if (nfse) {
            v.IssRetido = static_cast<TIssRetido>(r == "S" ? 0 : r == "F" ? 4 : r == "D" ? 5 : 1);
            const int x = static_cast<int>(v.IssRetido);
            n.NaturezaOperacao = x == 4 || x == 5 ? no2 : no1;
        } else {
            v.IssRetido = r == "S" ? stRetencao : stNormal;
        }
        v.Aliquota = Decimal(e, "aliq_iss");
        v.ValorIss = Moeda(e, "valor_iss");
        const std::array<std::tuple<const char*, double*, rtl::Currency*>, 5> tributos{{
            {"pis", &v.AliquotaPis, &v.ValorPis}, {"cofins", &v.AliquotaCofins, &v.ValorCofins},
            {"csll", &v.AliquotaCsll, &v.ValorCsll}, {"irrf", &v.AliquotaIr, &v.ValorIr}, {"inss", &v.AliquotaInss, &v.ValorInss}}};
        for (const auto& [nome, aliquota, valorTributo] : tributos) {
            v.BaseCalculo = Moeda(e, "bc_" + std::string(nome));
            *aliquota = Decimal(e, "aliq_" + std::string(nome));
            *valorTributo = Moeda(e, "valor_" + std::string(nome));
        }
        if (nfse) {
            v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
            v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
            n.ValoresNfse.ValorLiquidoNfse = v.ValorServicos;
        }
        n.verAplic = Texto(e, "sistema_gerador");
        n.IdentificacaoRps.Serie = Texto(e, "serie_rps");
        n.IdentificacaoRps.Numero = Texto(e, "rps");
        if (nfse) {
            n.CodigoVerificacao = Texto(e, "codigo");
            ObterLink();
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;
};

// ---------------------------------------------------------------------------
// The transport

class TREZoNFSeXWebserviceSigISSWeb : public TComSegredoDerivado<TREZoNFSeXWebserviceRest> {
public:
    using TComSegredoDerivado::TComSegredoDerivado;

    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TComSegredoDerivado::DefinirCabecalhos(h);
        if (FServico != svGerarToken) h.Set("Authorization", FREZoNFSe->WebService().GerarToken.Token);
    }
#define QUARV_SIGISSWEB_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); }
    QUARV_SIGISSWEB_OPERACAO(GerarToken)
    QUARV_SIGISSWEB_OPERACAO(GerarNFSe)
    QUARV_SIGISSWEB_OPERACAO(CancelarNFSe)
#undef QUARV_SIGISSWEB_OPERACAO

    // The token of the login answer is masked in its saved copies.
    void ArquivarRespostaSoap(const std::string& retorno) override {
        TComSegredoDerivado::ArquivarRespostaSoap(MascararBearer(retorno));
    }
    void ArquivarResposta(const std::string& resultado) override {
        TComSegredoDerivado::ArquivarResposta(MascararBearer(resultado));
    }

    std::string TratarXmlRetornado(const std::string& r) override {
        std::string t = Declaracao(UTF8(r));
        if (t.find('<') != std::string::npos && t.find('>') != std::string::npos)
            return TratarRetorno(std::move(t), {Corpo, Entidades, Espacos, Quebras, Prefixos, EComercial});
        return "<a><erros><erro><codigo></codigo><descricao>" + xml::EscapeText(Entidades(std::move(t))) +
               "</descricao><correcao></correcao></erro></erros></a>";
    }

protected:
    static std::string MascararBearer(std::string t) {
        static constexpr std::string_view Bearer = "Bearer ";
        for (size_t p = t.find(Bearer); p != std::string::npos; p = t.find(Bearer, p + Bearer.size())) {
            const size_t a = p + Bearer.size();
            size_t b = a;
            while (b < t.size() && t[b] != '<' && t[b] != '"' && t[b] != ' ' && t[b] != '\r' && t[b] != '\n') ++b;
            t.replace(a, b - a, rtl::kSegredoMascarado);
        }
        return t;
    }
    std::vector<std::string> SegredosDerivados() const override {
        const std::string& token = FREZoNFSe->WebService().GerarToken.Token;
        return token.empty() ? std::vector<std::string>{} : std::vector<std::string>{token};
    }
};

// ---------------------------------------------------------------------------
// The provider

class TREZoNFSeProviderSigISSWeb : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.SeparadorLinhas = "|";
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaLoteRpsAposEnvio = false;
        g.ConsultaNFSeAposCancelar = false;
        g.CancelamentoExigeMotivo = true;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarUnitario = s.CancelarNfse = s.GerarToken = true;
        g.TokenAntesDasOperacoes = true;
        SetXmlNameSpace("");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_SigISSWeb>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_SigISSWeb>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        const std::string url = GetURLServico(servico);
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceSigISSWeb>(&Componente(), FTipo, FMetodo, url + FCaminho, servico);
    }

    std::string TributacaoToStr(TTributacao v) override {
        for (const TTributacaoSig& t : TributacoesSig)
            if (t.Valor == v) return std::string(t.Codigo);
        return {};
    }
    TTributacao StrToTributacao(bool& ok, std::string_view s) override {
        for (const TTributacaoSig& t : TributacoesSig)
            if (rtl::SameText(t.Codigo, s)) {
                ok = true;
                return t.Valor;
            }
        ok = false;
        return ttIsentaISS;
    }
    std::string TributacaoToDescricao(TTributacao v) override {
        for (const TTributacaoSig& t : TributacoesSig)
            if (t.Valor == v) return std::string(t.Descricao);
        return {};
    }

    std::string PrepararRpsLote(std::string_view x) override { return ConteudoDoElemento(x, "notafiscal"); }

    // ----- Login
    void MontarPedidoGerarToken(TNFSeGerarTokenResponse& r) override {
        r.Clear();
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        if (e.WSUser.empty()) return void(r.Erros.Adicionar(SemUsuarioSig));
        if (e.WSSenha.empty()) return void(r.Erros.Adicionar(SemSenhaSig));
        json::TJSONObject o;
        o.AddPair("login", rtl::SomenteNumeros(e.WSUser));
        o.AddPair("senha", e.WSSenha);
        r.ArquivoEnvio = o.ToJSON();
        Requisicao("rest/login", "POST", "application/json");
    }
    void MontarMensagemGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaGerarToken(TNFSeGerarTokenResponse& r) override {
        const std::string token(rtl::Trim(ConteudoDoElemento(r.ArquivoRetorno, "descricao")));
        if (token.find("Bearer") != std::string::npos) {
            r.Token = Entidades(token);
            return;
        }
        LerMensagens(r, [](const xml::TXmlNode&) {});
    }

    // ----- Emission
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        if (notas.Count() == 0) r.Erros.Adicionar(erros::NenhumRps);
        if (notas.Count() > r.MaxRps)
            r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                          " RPS) excedido. Quantidade atual: " + std::to_string(notas.Count()));
        if (!r.Erros.Empty() || !ConferirToken(r)) return;
        TNFSeParamsResponse p;
        std::string texto;
        for (int i = 0; i < notas.Count(); ++i) {
            if (!PrepararRps(notas[i], false, p, r)) return;
            texto += RemoverDeclaracaoXml(notas[i].XmlRps);
        }
        r.ArquivoEnvio = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + texto;
        Requisicao("rest/nfes", "POST", "text/xml");
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerMensagens(r, [&](const xml::TXmlNode& raiz) {
            r.CodigoVerificacao = TNFSeRClass::Texto(raiz, "codigo");
            r.NumeroNota = TNFSeRClass::Texto(raiz, "numero_nf");
            r.SerieNota = TNFSeRClass::Texto(raiz, "serie");
            r.NumeroRps = TNFSeRClass::Texto(raiz, "rps");
            r.SerieRps = TNFSeRClass::Texto(raiz, "serie_rps");
            r.Data = TNFSeRClass::DataPorTipo(raiz, "data_emissao", fkDatBR);
        }, [&](const xml::TXmlNode& raiz) {
            TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(r.NumeroRps), raiz);
            if (nota) SalvarXmlNfse(*nota);
        });
    }

    // ----- Cancellation
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.SerieNFSe.empty()) return void(r.Erros.Adicionar(erros::SerieNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(SemMotivoSig));
        if (!ConferirToken(r)) return;
        r.ArquivoEnvio.clear();
        Requisicao("rest/nfes/cancela/" + CodificarParaUrl(i.NumeroNFSe) + "/serie/" + CodificarParaUrl(i.SerieNFSe) +
                       "/motivo/" + CodificarParaUrl(i.MotCancelamento),
                   "GET", "application/json");
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerMensagens(r, [&](const xml::TXmlNode& raiz) {
            r.Protocolo = TNFSeRClass::Texto(raiz, "protocolo");
            r.Situacao = TNFSeRClass::Texto(raiz, "codigoStatus");
        }, [&](const xml::TXmlNode& raiz) {
            // (the service's verdict: the protocol of the cancellation, or its
            // message of success; an answer of neither confirms nothing)
            if (!rtl::Trim(r.Protocolo).empty() || TemMensagemDeSucesso(raiz)) return;
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o protocolo (protocolo) nem a mensagem "
                                                       "\"" + std::string(SucessoSig) + "\"");
            r.Sucesso = false;
        });
    }

private:
    bool ConferirToken(TNFSeWebserviceResponse& r) {
        if (!FAOwner->WebService().GerarToken.Token.empty()) return true;
        r.Erros.Adicionar(SemTokenSig);
        return false;
    }
    void Requisicao(std::string caminho, std::string metodo, std::string tipo) {
        FCaminho = std::move(caminho);
        FMetodo = std::move(metodo);
        FTipo = std::move(tipo);
    }

    // The answer's fields, its messages (all but the success text errors),
    // then, when there is none, the note.
    template <class F, class G = void (*)(const xml::TXmlNode&)>
    void LerMensagens(TNFSeWebserviceResponse& r, F ler, G depois = [](const xml::TXmlNode&) {}) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            ler(raiz);
            xml::TXmlNode lista = raiz.Child("erros");
            if (lista.IsNull()) lista = raiz;
            for (const xml::TXmlNode& m : lista.Children("erro")) {
                const std::string d = TNFSeRClass::Texto(m, "descricao");
                if (d != SucessoSig) r.Erros.Adicionar(TNFSeRClass::Texto(m, "codigo"), d, "");
            }
            r.Sucesso = r.Erros.Empty();
            if (r.Sucesso) depois(raiz);
        });
    }

    static bool TemMensagemDeSucesso(const xml::TXmlNode& raiz) {
        xml::TXmlNode lista = raiz.Child("erros");
        if (lista.IsNull()) lista = raiz;
        for (const xml::TXmlNode& m : lista.Children("erro"))
            if (TNFSeRClass::Texto(m, "descricao") == SucessoSig) return true;
        return false;
    }

    std::string FCaminho, FMetodo = "POST", FTipo = "application/json";
};

namespace membros {
void RegistrarSigISSWeb() { RegistrarClasseProvedor<TREZoNFSeProviderSigISSWeb>("TREZoNFSeProviderSigISSWeb"); }
}  // namespace membros

}  // namespace quarv::nfse
