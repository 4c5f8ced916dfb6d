// RLZ in two forms. Layout 1.00, its own: one RPS a call as a "nota"
// document to the RPC service "urn:server.issqn" (gravaNotaXML), with the
// issuer's access key in it, and the monthly listing of the issuer's notes
// (listarNotasXML) as the only query. Layout 2.03 (RLZ203): the ABRASF
// request pair under the "nfse" prefix, LoteRps and the RPS signed, rates
// with two decimal places, no client certificate on the connection.
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// ---------------------------------------------------------------------------
// RLZ, own layout

class TNFSeW_RLZ : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_RLZ"; }

    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        TNo raiz = CriarElemento("nota");
        Texto(*raiz, "cpfcnpj", 11, 14, rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj));
        Texto(*raiz, "inscricao", 1, 20, rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
        // (the key as typed: the city compares it with its own)
        raiz->Adicionar(AdicionarCampo(fkStrOrig, "#1", "chave", 1, 50, 1, ChaveAcesso, ""));
        Texto(*raiz, "cep", 1, 10, n.Prestador.Endereco.CEP);
        raiz->Adicionar(AdicionarCampo(fkDat, "#1", "data", 1, 10, 1, n.DataEmissao, ""));
        Texto(*raiz, "modelo", 1, 10, "Eletronica");
        Texto(*raiz, "serie", 1, 5, n.IdentificacaoRps.Serie);
        Texto(*raiz, "fatura", 1, 10, "", 0);
        Texto(*raiz, "orcamento", 1, 10, "", 0);
        raiz->Adicionar(AdicionarCampo(fkDat, "#1", "vencimento", 1, 10, 1, n.Vencimento, ""));
        Valor(*raiz, "pis", 15, v.ValorPis);
        Valor(*raiz, "csll", 15, v.ValorCsll);
        Valor(*raiz, "cofins", 15, v.ValorCofins);
        Valor(*raiz, "irff", 15, v.ValorIr);
        Texto(*raiz, "situacao", 1, 10, "Emitida");
        Texto(*raiz, "optante", 1, 3, n.OptanteSimplesNacional == snSim ? "Sim" : "Nao");
        raiz->Adicionar(AdicionarCampo(fkDe4, "#1", "aliquota", 1, 6, 0, v.Aliquota, ""));
        Texto(*raiz, "texto", 1, 3200, n.OutrasInformacoes, 0);
        raiz->Adicionar(EscreverServicos());
        raiz->Adicionar(EscreverTomador());
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    using TNo = xml::TXmlElementoPtr;

    void Texto(xml::TXmlElemento& g, std::string_view nome, int min, int max, std::string_view valor, int o = 1) {
        g.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, o, valor, ""));
    }
    void Valor(xml::TXmlElemento& g, std::string_view nome, int max, rtl::Currency x, int o = 1) {
        g.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, max, o, x, ""));
    }

    TNo EscreverServicos() {
        TNo e = CriarElemento("servicos");
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        for (int i = 0; i < itens.Count(); ++i) {
            const TItemServicoCollectionItem& it = itens[i];
            TNo s = CriarElemento("servico");
            s->Adicionar(AdicionarCampo(fkDe2, "#1", "quantidade", 1, 18, 1, it.Quantidade, ""));
            Texto(*s, "atividade", 1, 320, it.Descricao);
            Valor(*s, "valor", 18, it.ValorUnitario);
            Valor(*s, "deducao", 18, it.ValorDeducoes);
            Texto(*s, "codigoservico", 1, 5, it.ItemListaServico);
            s->Adicionar(AdicionarCampo(fkDe2, "#1", "aliquota", 1, 6, 0, it.Aliquota, ""));
            Valor(*s, "inss", 18, it.ValorINSS, 0);
            Valor(*s, "total", 18, it.ValorTotal, 0);
            e->Adicionar(std::move(s));
        }
        if (itens.Count() > 10)
            AdicionarAlerta("#1", "servico", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }

    TNo EscreverTomador() {
        const TDadosTomador& t = FNFSe->Tomador;
        const TEndereco& a = t.Endereco;
        TNo e = CriarElemento("tomador");
        Texto(*e, "endereco", 1, 40, a.Endereco);
        Texto(*e, "numero", 1, 10, a.Numero, 0);
        Texto(*e, "complemento", 1, 20, a.Complemento, 0);
        Texto(*e, "bairro", 1, 40, a.Bairro);
        Texto(*e, "cep", 1, 10, a.CEP);
        Texto(*e, "cidade", 1, 50, a.xMunicipio);
        Texto(*e, "uf", 1, 2, a.UF);
        Texto(*e, "nome", 1, 80, t.RazaoSocial);
        Texto(*e, "nomefantasia", 1, 40, t.NomeFantasia, 0);
        Texto(*e, "inscricao", 1, 20, t.IdentificacaoTomador.InscricaoMunicipal, 0);
        Texto(*e, "cpfcnpj", 11, 14, rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj));
        Texto(*e, "rgie", 1, 20, rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual), 0);
        Texto(*e, "email", 1, 40, t.Contato.Email, 0);
        Texto(*e, "ddd", 1, 2, t.Contato.DDD, 0);
        Texto(*e, "fone", 1, 8, rtl::SomenteNumeros(t.Contato.Telefone), 0);
        return e;
    }
};

class TNFSeR_RLZ : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_RLZ"; }

    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        LerNota(d.Root());
        return true;
    }

private:
    void LerNota(const xml::TXmlNode& r) {
        TNFSe& n = *FNFSe;
        bool ok = false;
        n.Numero = Texto(r, "numero");
        n.DataEmissao = Data(r, "data");
        n.SeriePrestacao = Texto(r, "serie");
        n.OptanteSimplesNacional = FProvedor->StrToSimNao(ok, Texto(r, "optantesimples"));
        n.CodigoVerificacao = Texto(r, "codigoverificacao");
        if (Texto(r, "situacao") == "Emitida") n.SituacaoNfse = snNormal;
        n.Link = rtl::StringReplace(Texto(r, "url"), "&amp;", "&", rtl::rfReplaceAll);
        const xml::TXmlNode servicos = r.Child("servicos");
        if (!servicos.IsNull())
            for (const xml::TXmlNode& s : servicos.Children("servico")) {
                TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
                it.Quantidade = Decimal(s, "quantidade");
                it.Descricao = RestaurarQuebras(Texto(s, "atividade"));
                it.ValorUnitario = Moeda(s, "valor");
                it.ValorDeducoes = Moeda(s, "deducao");
                it.ItemListaServico = Texto(s, "codigoservico");
                it.Aliquota = Decimal(s, "aliquota");
                it.ValorINSS = Moeda(s, "inss");
                it.ValorTotal = Moeda(s, "total");
            }
        LerParte(r.Child("prestador"), n.Prestador.Endereco, n.Prestador.RazaoSocial,
                 n.Prestador.IdentificacaoPrestador);
        LerParte(r.Child("tomador"), n.Tomador.Endereco, n.Tomador.RazaoSocial, n.Tomador.IdentificacaoTomador);
    }

    void LerParte(const xml::TXmlNode& g, TEndereco& a, std::string& nome, TIdentificacao& id) {
        if (g.IsNull()) return;
        a.Endereco = Texto(g, "endereco");
        a.Numero = Texto(g, "numero");
        a.Complemento = Texto(g, "complemento");
        a.Bairro = Texto(g, "bairro");
        a.CEP = Texto(g, "cep");
        a.CodigoMunicipio = Texto(g, "cidade");
        a.UF = Texto(g, "uf");
        int codigo = 0;
        if (!rtl::TryStrToInt(a.CodigoMunicipio, codigo)) codigo = 0;
        std::string uf;
        ObterNomeMunicipio(codigo, uf, a.xMunicipio);
        if (a.UF.empty()) a.UF = uf;
        nome = Texto(g, "nome");
        id.InscricaoMunicipal = Texto(g, "inscricao");
        id.CpfCnpj = Texto(g, "cpfcnpj");
    }
};

class TREZoNFSeXWebserviceRLZ : public TREZoNFSeXWebserviceSoap11 {
public:
    using TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11;

    std::string GerarNFSe(const std::string&, const std::string& m) override { return Chamar("gravaNotaXML", m); }
    std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Chamar("listarNotasXML", m); }
    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao});
    }

private:
    std::string Chamar(const std::string& operacao, const std::string& m) {
        DadosMsg = m;
        // The whole message escaped, its "&" too: the service reads the text
        // of "params" as XML text, where an "&" left alone would end it.
        return Executar("urn:server.issqn#" + operacao,
                        Elemento("urn:" + operacao, Elemento("params", Carregar(m, cgEscapado))), {"return"},
                        {DeclaracaoNS("urn", "urn:server.issqn")});
    }
};

class TREZoNFSeProviderRLZ : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.SeparadorLinhas = "|";
        g.ModoEnvio = mdGerarNFSe;
        g.MaxRpsGerarNFSe = 1;
        g.Autenticacao.RequerChaveAcesso = true;
        g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.ConsultarNfse = true;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_RLZ>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_RLZ>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceRLZ>(*this, servico);
    }

    // The notes one after the other, each as generated (no batch around them).
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const int n = notas.Count();
        if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
        if (n > r.MaxRps)
            r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                          " RPS) excedido. Quantidade atual: " + std::to_string(n));
        if (!r.Erros.Empty()) return;
        std::string mensagem;
        for (int i = 0; i < n; ++i) {
            TNotaFiscal& nota = notas[i];
            nota.GerarXML();
            nota.XmlRps = RemoverQuebrasLinha(GarantirDeclaracaoUTF8(nota.XmlRps));
            if ((FConfigAssinar.Rps || FConfigAssinar.RpsGerarNFSe) && !AssinarRps(nota, "", r)) return;
            SalvarXmlRps(nota);
            mensagem += RemoverDeclaracaoXml(nota.XmlRps);
        }
        r.ArquivoEnvio = RemoverQuebrasLinha(mensagem);
    }

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerErros(raiz, r);
            const xml::TXmlNode filha = raiz.Child("nota");
            const xml::TXmlNode nota = filha.IsNull() ? raiz : filha;
            r.NumeroNota = TNFSeRClass::Texto(nota, "numero");
            r.Protocolo = TNFSeRClass::Texto(nota, "guia");
            r.CodigoVerificacao = TNFSeRClass::Texto(nota, "codigoverificacao");
            r.Link = rtl::StringReplace(TNFSeRClass::Texto(nota, "url"), "&amp;", "&", rtl::rfReplaceAll);
            r.Situacao = TNFSeRClass::Texto(nota, "situacao");
            if (r.NumeroNota.empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            TNotaFiscal* carregada = CarregarXmlNfse(notas.Count() > 0 ? &notas[0] : nullptr, nota);
            SalvarXmlNfse(*carregada);
        });
    }

    // The issuer's notes of the month of the initial date.
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const rtl::TDateTime inicio = r.InfConsultaNFSe->DataInicial;
        if (inicio == 0) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        int ano = 0, mes = 0, dia = 0;
        rtl::DecodeDate(inicio, ano, mes, dia);
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        r.ArquivoEnvio = "<notas>" + Elemento("ano", std::to_string(ano)) + Elemento("mes", std::to_string(mes)) +
                         Elemento("cpfcnpj", rtl::SomenteNumeros(e.CNPJ)) +
                         Elemento("inscricao", rtl::SomenteNumeros(e.InscMun)) +
                         ElementoEscapado("chave", e.WSChaveAcesso) + "</notas>";
    }

    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode lista = raiz.LocalName() == "notas" ? raiz : raiz.Child("notas");
            if (lista.IsNull()) return void(r.Erros.Adicionar("X202", "Lista de NFSe não encontrada! (notas)"));
            LerErros(lista, r);
            const std::vector<xml::TXmlNode> itens = lista.Children("nota");
            if (itens.empty() && r.Erros.Empty()) return void(r.Erros.Adicionar(erros::NenhumaNFSe));
            TNotasFiscais& notas = FAOwner->NotasFiscais();
            for (const xml::TXmlNode& x : itens) {
                const std::string numero = TNFSeRClass::Texto(x, "numero");
                if (numero.empty()) continue;
                TNotaFiscal* nota = CarregarXmlNfse(notas.FindByNFSe(numero), x);
                SalvarXmlNfse(*nota);
            }
        });
    }

private:
    // Every "nota" whose "codigo" is not 1 is an error of its own.
    static void LerErros(const xml::TXmlNode& no, TNFSeWebserviceResponse& r) {
        for (const xml::TXmlNode& n : no.Children("nota")) {
            const std::string codigo = TNFSeRClass::Texto(n, "codigo");
            if (codigo != "1") r.Erros.Adicionar(codigo, TNFSeRClass::Texto(n, "mensagem"), "");
        }
    }
};

// ---------------------------------------------------------------------------
// RLZ203

class TNFSeW_RLZ203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_RLZ203"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
    }
};

class TNFSeR_RLZ203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeXWebserviceRLZ203 : public TREZoNFSeXWebservicePadraoNfse {
public:
    using TREZoNFSeXWebservicePadraoNfse::TREZoNFSeXWebservicePadraoNfse;
};

class TREZoNFSeProviderRLZ203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;

    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        SchemasDisponiveis = false;
        FConfigGeral.UseCertificateHTTP = false;
        FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
        DefinirVersoes(*this, "2.03", "2.03", true);
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_RLZ203, TNFSeR_RLZ203, TREZoNFSeXWebserviceRLZ203)
};

namespace membros {
void RegistrarRLZ() {
    RegistrarClasseProvedor<TREZoNFSeProviderRLZ>("TREZoNFSeProviderRLZ");
    RegistrarClasseProvedor<TREZoNFSeProviderRLZ203>("TREZoNFSeProviderRLZ203");
}
}  // namespace membros

}  // namespace quarv::nfse
