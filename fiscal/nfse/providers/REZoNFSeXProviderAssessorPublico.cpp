// AssessorPublico: one "NOTA" record per RPS inside an "NFSE" message, all
// four services through "Nfse.Execute" told apart by its "Operacao" number,
// with the issuer's user and the MD5 of the password in every call.
//
// The password is digested over its UTF-8 bytes and its digest is masked,
// like the password, in the saved envelopes and the log. The values of the
// messages are escaped. A record is read as an NFS-e when it is the
// service's (root "NFSE", or a "NOTA" carrying the note's number "COD"),
// as an RPS otherwise, so that the writer's own records read back.
#include <array>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

constexpr std::string_view AcaoAssessor = "nfseaction/ANFSE.Execute";

// "<nome>" + escaped value + "</nome>".
std::string CampoAssessor(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }

// "dd/MM/yyyy hh:nn:ss" (or the date alone) into a date-time; 0 without
// digits; a text with digits that is no such date-time is refused.
rtl::TDateTime DataHoraBR(const std::string& data, const std::string& hora) {
    std::string t = rtl::Trim(data);
    if (!rtl::SomenteNumeros(hora).empty()) t += " " + rtl::Trim(hora);
    if (rtl::SomenteNumeros(t).empty()) return 0;
    rtl::TDateTime r = 0;
    if (t.size() >= 10 && t[2] == '/' && t[5] == '/')
        r = TNFSeRClass::TextoParaDataHora(t.substr(6, 4) + "-" + t.substr(3, 2) + "-" + t.substr(0, 2) + t.substr(10));
    if (r == 0) throw EREZoDFeException("'" + t + "' não é uma data e hora válida.");
    return r;
}

// The text without its line breaks: the record travels on one line.
std::string SemQuebras(std::string_view t) {
    std::string r;
    r.reserve(t.size());
    for (char c : t)
        if (c != '\r' && c != '\n') r += c;
    return r;
}

// The MD5 of the password as 32 lower-case hexadecimal digits (its UTF-8 bytes).
std::string SenhaMD5(const std::string& senha) { return rtl::MD5Hex(senha); }

}  // namespace

// ---------------------------------------------------------------------------
// The "NOTA" record of an RPS

class TNFSeW_AssessorPublico : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_AssessorPublico"; }

    bool GerarXml() override {
        Configuracao();
        FOpcoes.SeparadorDecimal = ".";
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        const TDadosTomador& t = n.Tomador;
        xml::TXmlElementoPtr raiz = CriarElemento("NOTA");
        xml::TXmlElemento& e = *raiz;
        auto texto = [&](std::string_view nome, int min, int max, std::string_view valor) {
            e.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, 1, SemQuebras(valor), ""));
        };
        auto decimal = [&](std::string_view nome, int max, auto x) {
            e.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, max, 1, x, ""));
        };
        texto("LOTE", 1, 15, n.NumeroLote);
        texto("SEQUENCIA", 1, 15, n.IdentificacaoRps.Numero);
        texto("DATAEMISSAO", 1, 10, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
        e.Adicionar(AdicionarCampo(fkHor, "#1", "HORAEMISSAO", 1, 10, 1, n.DataEmissao, ""));
        const std::string incidencia = std::to_string(n.Servico.MunicipioIncidencia);
        const bool fora = n.Servico.CodigoMunicipio != incidencia;
        texto("LOCAL", 1, 1, fora ? "F" : "D");
        if (fora) {
            texto("UFFORA", 2, 2, n.Servico.UFPrestacao);
            texto("MUNICIPIOFORA", 1, 7, incidencia);
        }
        e.Adicionar(AdicionarCampo(fkInt, "#1", "SITUACAO", 1, 4, 1, static_cast<double>(n.Situacao), ""));
        texto("RETIDO", 1, 1, v.IssRetido == stRetencao ? "S" : "N");
        texto("ATIVIDADE", 1, 10, n.Servico.CodigoCnae);
        decimal("ALIQUOTAAPLICADA", 5, v.Aliquota);
        decimal("DEDUCAO", 15, v.ValorDeducoes);
        decimal("IMPOSTO", 15, v.ValorOutrasRetencoes);
        decimal("RETENCAO", 15, v.ValorIssRetido);
        texto("OBSERVACAO", 1, 1000, n.Servico.Discriminacao);
        texto("CPFCNPJ", 1, 14, t.IdentificacaoTomador.CpfCnpj);
        texto("RGIE", 1, 14, t.IdentificacaoTomador.InscricaoEstadual);
        texto("NOMERAZAO", 1, 60, t.RazaoSocial);
        texto("NOMEFANTASIA", 1, 60, t.NomeFantasia);
        texto("MUNICIPIO", 1, 7, t.Endereco.CodigoMunicipio);
        texto("BAIRRO", 1, 60, t.Endereco.Bairro);
        texto("CEP", 1, 10, t.Endereco.CEP);
        texto("PREFIXO", 1, 10, t.Endereco.TipoLogradouro);
        texto("LOGRADOURO", 1, 60, t.Endereco.Endereco);
        texto("COMPLEMENTO", 1, 60, t.Endereco.Complemento);
        texto("NUMERO", 1, 10, t.Endereco.Numero);
        texto("EMAIL", 1, 100, t.Contato.Email);
        texto("DENTROPAIS", 1, 1, "S");
        if (n.Vencimento > 0) e.Adicionar(AdicionarCampo(fkDatBR, "#1", "DATAVENCIMENTO", 1, 10, 1, n.Vencimento, ""));
        const std::array<std::pair<const char*, rtl::Currency>, 5> federais{{
            {"PIS", v.ValorPis}, {"COFINS", v.ValorCofins}, {"INSS", v.ValorInss}, {"IR", v.ValorIr}, {"CSLL", v.ValorCsll}}};
        for (const auto& [nome, valor] : federais) {
            decimal(nome, 15, valor);
            if (valor > rtl::Currency(0)) texto("RET" + std::string(nome), 1, 1, "S");
        }
        e.Adicionar(GerarServicos());
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    xml::TXmlElementoPtr GerarServicos() {
        xml::TXmlElementoPtr g = CriarElemento("SERVICOS");
        const TItemServicoCollection& itens = FNFSe->Servico.ItemServico;
        for (int i = 0; i < itens.Count(); ++i) g->Adicionar(GerarServico(itens[i]));
        if (itens.Count() > 10)
            AdicionarAlerta("#54", "SERVICO", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return g;
    }
    xml::TXmlElementoPtr GerarServico(const TItemServicoCollectionItem& item) {
        xml::TXmlElementoPtr s = CriarElemento("SERVICO");
        s->Adicionar(AdicionarCampo(fkStr, "#1", "DESCRICAO", 1, 60, 1, SemQuebras(item.Descricao), ""));
        s->Adicionar(AdicionarCampo(fkDe2, "#1", "VALORUNIT", 1, 15, 1, item.ValorUnitario, ""));
        s->Adicionar(AdicionarCampo(fkDe2, "#1", "QUANTIDADE", 1, 10, 1, item.Quantidade, ""));
        s->Adicionar(AdicionarCampo(fkDe2, "#1", "DESCONTO", 1, 10, 1, item.DescontoIncondicionado, ""));
        return s;
    }
};

// ---------------------------------------------------------------------------
// Reading a record

class TNFSeR_AssessorPublico : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_AssessorPublico"; }

    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        const TNo raiz = d.Root();
        const std::string nome(raiz.LocalName());
        const bool nfse = nome == "NFSE" || (nome == "NOTA" && !raiz.Child("COD").IsNull());
        FNFSe->tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        if (nfse)
            LerXmlNfse(raiz.Child("NOTA").IsNull() ? raiz : raiz.Child("NOTA"));
        else
            LerXmlRps(raiz);
        return true;
    }

private:
    using TNo = xml::TXmlNode;
    static std::string T(const TNo& e, std::string_view nome) { return Texto(e, nome); }
    static rtl::Currency M(const TNo& e, std::string_view nome) { return Moeda(e, nome); }

    void LerCancelamento(const TNo& e) {
        TNFSe& n = *FNFSe;
        n.NfseCancelamento.DataHora = DataHoraBR(T(e, "DATACANCEL"), T(e, "HORACANCEL"));
        n.MotivoCancelamento = T(e, "MOTIVOCANCEL");
        n.JustificativaCancelamento = T(e, "JUSTCANCEL");
        n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0 || !rtl::Trim(n.MotivoCancelamento).empty() ||
                                     !rtl::Trim(n.JustificativaCancelamento).empty();
        if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
    }

    static std::string Endereco(const TNo& e, std::string_view prefixo, std::string_view logradouro) {
        return T(e, prefixo) + " " + T(e, logradouro);
    }

    void LerXmlNfse(const TNo& e) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        LerCancelamento(e);
        n.Link = rtl::StringReplace(T(e, "LINK"), "&amp;", "&", rtl::rfReplaceAll);
        n.NumeroLote = T(e, "LOTE");
        n.Numero = n.InfID.ID = T(e, "COD");
        n.Situacao = Inteiro(e, "SITCOD");
        n.IdentificacaoRps.Numero = T(e, "SEQUENCIA");
        n.CodigoVerificacao = T(e, "RPS");
        const int mes = Inteiro(e, "MESCOMP"), ano = Inteiro(e, "ANOCOMP");
        if (mes > 0 && ano > 0) n.Competencia = rtl::EncodeDate(ano, mes, 1);
        if (const rtl::TDateTime d = DataHoraBR(T(e, "DATA"), T(e, "HORA")); d > 0) n.DataEmissao = d;
        n.OptanteSimplesNacional = T(e, "PRESTSUPERSIMP") == "S" ? snSim : snNao;
        n.OutrasInformacoes = RestaurarQuebras(T(e, "OBSSERVICO"));
        n.Servico.ItemListaServico = T(e, "ATIVCOD");
        n.Servico.xItemListaServico = T(e, "ATIVDESC");
        n.Servico.CodigoMunicipio = T(e, "TOMMUNICIPIOCOD");
        n.Servico.MunicipioIncidencia = Inteiro(e, "TOMMUNICIPIOCOD");
        const std::string retido = T(e, "RETIDO");
        if (retido == "N") v.IssRetido = stNormal;
        if (retido == "S") v.IssRetido = stRetencao;
        v.BaseCalculo = M(e, "BASECALC");
        v.ValorServicos = M(e, "VALORTOTALSERVICOS");
        v.ValorIss = M(e, "IMPOSTO");
        v.ValorDeducoes = M(e, "DEDUCAO");
        v.ValorOutrasRetencoes = v.ValorIssRetido = M(e, "RETENCAO");
        v.ValorPis = M(e, "PIS");
        v.ValorCofins = M(e, "COFINS");
        v.ValorInss = M(e, "INSS");
        v.ValorIr = M(e, "IR");
        v.ValorCsll = M(e, "CSLL");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
            v.OutrasRetencoes = v.OutrasRetencoes + M(e, outro);
        v.Aliquota = Decimal(e, "ALIQUOTA");
        TDadosPrestador& p = n.Prestador;
        p.RazaoSocial = p.NomeFantasia = T(e, "PRESTNOMERAZAO");
        p.IdentificacaoPrestador.CpfCnpj = T(e, "PRESTCPFCNPJ");
        p.IdentificacaoPrestador.InscricaoMunicipal = T(e, "PRESTCODMOBILIARIO");
        p.Endereco.Endereco = Endereco(e, "PRESTPREFIXODESC", "PRESTLOGDESC");
        p.Endereco.Numero = T(e, "PRESTNUMERO");
        p.Endereco.Bairro = T(e, "PRESTBAIRRODESC");
        p.Endereco.CodigoMunicipio = T(e, "PRESTMUNICIPIOCOD");
        p.Endereco.xMunicipio = T(e, "PRESTMUNICIPIODESC");
        p.Endereco.UF = T(e, "PRESTMUNICIPIOUF");
        p.Endereco.CEP = T(e, "PRESTCEP");
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = T(e, "TOMNOMERAZAO");
        t.IdentificacaoTomador.CpfCnpj = T(e, "TOMCPFCNPJ");
        t.IdentificacaoTomador.InscricaoMunicipal = T(e, "TOMINSCRICAOMUN");
        t.Endereco.Endereco = Endereco(e, "TOMPREFIXODESC", "TOMLOGDESC");
        t.Endereco.Numero = T(e, "TOMNUMERO");
        t.Endereco.Bairro = T(e, "TOMBAIRRODESC");
        t.Endereco.CodigoMunicipio = T(e, "TOMMUNICIPIOCOD");
        t.Endereco.xMunicipio = T(e, "TOMMUNICIPIODESC");
        t.Endereco.UF = T(e, "TOMMUNICIPIOUF");
        t.Endereco.CEP = T(e, "TOMCEP");
        if (const TNo s = e.Child("SERVICOS"); !s.IsNull()) {
            n.Servico.ItemServico.Clear();
            for (const TNo& i : s.Children("SERVICO")) {
                TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
                item.CodigoServicoMunicipal = T(i, "CODIGO");
                item.Descricao = RestaurarQuebras(T(i, "DESCRICAO"));
                item.Quantidade = Decimal(i, "QUANTIDADE");
                item.ValorUnitario = M(i, "VALOR");
                item.DescontoIncondicionado = M(i, "DESCONTO");
                item.ValorTotal = item.ValorUnitario * item.Quantidade;
                item.Tributavel = snSim;
            }
        }
        v.ValorLiquidoNfse =
            v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }

    void LerXmlRps(const TNo& e) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.NumeroLote = T(e, "LOTE");
        n.IdentificacaoRps.Numero = T(e, "SEQUENCIA");
        try {
            n.DataEmissao = DataHoraBR(T(e, "DATAEMISSAO"), T(e, "HORAEMISSAO"));
        } catch (const std::exception&) {
            n.DataEmissao = 0;
        }
        n.Situacao = Inteiro(e, "SITUACAO");
        n.Servico.ItemListaServico = T(e, "ATIVIDADE");
        n.Servico.Discriminacao = RestaurarQuebras(T(e, "OBSERVACAO"));
        v.IssRetido = T(e, "RETIDO") == "S" ? stRetencao : stNormal;
        v.Aliquota = Decimal(e, "ALIQUOTAAPLICADA");
        v.ValorDeducoes = M(e, "DEDUCAO");
        v.ValorOutrasRetencoes = M(e, "IMPOSTO");
        v.ValorIssRetido = M(e, "RETENCAO");
        v.ValorPis = M(e, "PIS");
        v.ValorCofins = M(e, "COFINS");
        v.ValorInss = M(e, "INSS");
        v.ValorIr = M(e, "IR");
        v.ValorCsll = M(e, "CSLL");
        TDadosTomador& t = n.Tomador;
        t.IdentificacaoTomador.CpfCnpj = T(e, "CPFCNPJ");
        t.IdentificacaoTomador.InscricaoEstadual = T(e, "RGIE");
        t.RazaoSocial = T(e, "NOMERAZAO");
        t.NomeFantasia = T(e, "NOMEFANTASIA");
        t.Endereco.CodigoMunicipio = T(e, "MUNICIPIO");
        t.Endereco.Bairro = T(e, "BAIRRO");
        t.Endereco.CEP = T(e, "CEP");
        t.Endereco.TipoLogradouro = T(e, "PREFIXO");
        t.Endereco.Endereco = T(e, "LOGRADOURO");
        t.Endereco.Complemento = T(e, "COMPLEMENTO");
        t.Endereco.Numero = T(e, "NUMERO");
        t.Contato.Email = T(e, "EMAIL");
        n.Vencimento = DataPorTipo(e, "DATAVENCIMENTO", fkDatBR);
        if (const TNo s = e.Child("SERVICOS"); !s.IsNull()) {
            n.Servico.ItemServico.Clear();
            for (const TNo& i : s.Children("SERVICO")) {
                TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
                item.Descricao = RestaurarQuebras(T(i, "DESCRICAO"));
                item.ValorUnitario = M(i, "VALORUNIT");
                item.Quantidade = Decimal(i, "QUANTIDADE");
                item.ValorTotal = item.ValorUnitario * item.Quantidade;
                item.DescontoIncondicionado = M(i, "DESCONTO");
            }
        }
    }
};

// ---------------------------------------------------------------------------
// The transport

class TREZoNFSeXWebserviceAssessorPublico : public TComSegredoDerivado<TREZoNFSeXWebserviceABRASFv2> {
public:
    using TComSegredoDerivado::TComSegredoDerivado;

    std::string TratarXmlRetornado(const std::string& r) override {
        return TratarRetorno(r, {Corpo, Entidades, Declaracao, Quebras});
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        int operacao = 0;
        switch (s) {
            case svRecepcionar: operacao = 1; break;
            case svCancelarNFSe: operacao = 2; break;
            case svConsultarLote: operacao = 3; break;
            case svConsultarNFSe: operacao = 4; break;
            default: return false;
        }
        // Escaped in full, so that an "&" of a value stays an entity of the request.
        c.Corpo = Elemento("nfse:Nfse.Execute", Elemento("nfse:Operacao", std::to_string(operacao)) +
                                                    GerarCredenciais() +
                                                    Elemento("nfse:Webxml", Carregar(msg, cgEscapado)));
        c.NameSpaces = {DeclaracaoNS("nfse", "nfse")};
        c.Acao = std::string(AcaoAssessor);
        c.Respostas.clear();
        return true;
    }

private:
    std::string GerarCredenciais() const {
        const TEmitenteConfNFSe& e = FREZoNFSe->Configuracoes().Geral().Emitente;
        return CampoAssessor("nfse:Usuario", e.WSUser) + Elemento("nfse:Senha", SenhaMD5(e.WSSenha));
    }
    // The password's digest is a credential too.
    std::vector<std::string> SegredosDerivados() const override {
        return {SenhaMD5(FREZoNFSe->Configuracoes().Geral().Emitente.WSSenha)};
    }
};

// ---------------------------------------------------------------------------
// The provider

class TREZoNFSeProviderAssessorPublico : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        g.SeparadorLinhas = "\r\n";
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.DetalharServico = true;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
        g.Particularidades.PermiteMaisDeUmServico = true;
        SetXmlNameSpace("");
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_AssessorPublico, TNFSeR_AssessorPublico, TREZoNFSeXWebserviceAssessorPublico)

    std::string PrepararRpsLote(std::string_view x) override {
        return Elemento("NOTA", ConteudoDoElemento(x, "NOTA"));
    }

    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        const std::string inscricao = CampoAssessor("INSCRICAO", FAOwner->Configuracoes().Geral().Emitente.InscMun);
        // Month and year of the first RPS's "dd/MM/yyyy".
        const size_t d = p.Xml.find("<DATAEMISSAO>");
        const std::string data = d == std::string::npos ? std::string() : p.Xml.substr(d + 13, 10);
        const int mes = data.size() >= 5 ? std::atoi(data.substr(3, 2).c_str()) : 0;
        const int ano = data.size() >= 10 ? std::atoi(data.substr(6, 4).c_str()) : 0;
        r.ArquivoEnvio = Elemento("NFSE", Elemento("IDENTIFICACAO", Elemento("MESCOMP", rtl::Format("%.2d", {mes})) +
                                                                       Elemento("ANOCOMP", rtl::Format("%.4d", {ano})) +
                                                                       inscricao + Elemento("VERSAO", "1.00")) +
                                              Elemento("NOTAS", p.Xml));
    }

    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode m = raiz.Child("Mensagem");
            if (r.ArquivoRetorno.find("<INCONSISTENCIA>") != std::string::npos) {
                ProcessarMensagemErros(m.IsNull() ? raiz : m, "INCONSISTENCIA", "NFSE", r);
                if (r.Erros.Empty()) r.Erros.AdicionarRespostaIlegivel("inconsistência sem texto na resposta.");
                return;
            }
            if (m.IsNull()) {
                r.Erros.AdicionarRespostaIlegivel("resposta sem o elemento Mensagem.");
                return;
            }
            r.Protocolo = rtl::Trim(m.Text());
        });
    }

    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        if (r.NumeroLote.empty()) {
            r.Erros.Adicionar(erros::NumeroLote);
            return;
        }
        r.ArquivoEnvio = Pedido(CampoAssessor("LOTE", r.NumeroLote));
    }
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override { LerNotas(r); }

    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        if (i.NumeroLote.empty()) {
            r.Erros.Adicionar(erros::NumeroLote);
            return;
        }
        if (i.NumeroIniNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        r.Metodo = svConsultarNFSe;
        r.ArquivoEnvio = Pedido(CampoAssessor("LOTE", i.NumeroLote) + CampoAssessor("SEQUENCIA", i.NumeroIniNFSe));
    }
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override { LerNotas(r); }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroRps == 0) {
            r.Erros.Adicionar(erros::NumeroRps);
            return;
        }
        if (i.NumeroLote.empty()) {
            r.Erros.Adicionar(erros::NumeroLote);
            return;
        }
        if (i.MotCancelamento.empty()) {
            r.Erros.Adicionar(erros::MotCancelamento);
            return;
        }
        r.ArquivoEnvio = Pedido(CampoAssessor("LOTE", i.NumeroLote) + CampoAssessor("SEQUENCIA", std::to_string(i.NumeroRps)) +
                                CampoAssessor("OBSERVACAO", i.MotCancelamento));
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode m = raiz.Child("Mensagem");
            const xml::TXmlNode nfse = (m.IsNull() ? raiz : m).Child("NFSE");
            // (the service's verdict stands in NFSE, its inconsistencies or
            // none: without it nothing is confirmed)
            if (nfse.IsNull())
                return void(r.Erros.Adicionar("X204", "O provedor não confirmou o cancelamento: a resposta não traz "
                                                      "o grupo NFSE; a NFS-e continua autorizada."));
            ProcessarMensagemErros(nfse, "INCONSISTENCIA", "", r);
        });
    }

private:
    // "NFSE" holding "IDENTIFICACAO" with the registration and resto.
    std::string Pedido(const std::string& resto) const {
        return Elemento("NFSE", Elemento("IDENTIFICACAO",
                                         CampoAssessor("INSCRICAO", FAOwner->Configuracoes().Geral().Emitente.InscMun) + resto));
    }

    // Each entry's "ERRO" as an error without code.
    static void ProcessarMensagemErros(const xml::TXmlNode& e, std::string_view entrada, std::string_view grupo,
                                       TNFSeWebserviceResponse& r) {
        xml::TXmlNode pai = grupo.empty() ? xml::TXmlNode() : e.Child(grupo);
        if (pai.IsNull()) pai = e;
        for (const xml::TXmlNode& i : pai.Children(entrada)) r.Erros.Adicionar("", TNFSeRClass::Texto(i, "ERRO"), "");
    }

    // The notes of a query: each "NOTA" under "Mensagem"/"NFSE" loaded into
    // the note of its number (a new one when none has it) and saved.
    void LerNotas(TNFSeWebserviceResponse& r) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode m = raiz.Child("Mensagem");
            if (!m.IsNull()) ProcessarMensagemErros(m, "INCONSISTENCIA", "NFSE", r);
            const xml::TXmlNode nfse = m.Child("NFSE");
            const auto notas = nfse.IsNull() ? std::vector<xml::TXmlNode>{} : nfse.Children("NOTA");
            if (notas.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            for (const xml::TXmlNode& nota : notas) {
                TNotaFiscal* n = CarregarXmlNfse(FAOwner->NotasFiscais().FindByNFSe(TNFSeRClass::Texto(nota, "COD")),
                                                 nota);
                if (n) SalvarXmlNfse(*n);
            }
        });
    }
};

namespace membros {
void RegistrarAssessorPublico() {
    RegistrarClasseProvedor<TREZoNFSeProviderAssessorPublico>("TREZoNFSeProviderAssessorPublico");
}
}  // namespace membros

}  // namespace quarv::nfse
