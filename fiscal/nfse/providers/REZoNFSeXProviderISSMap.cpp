// ISSMap: plain XML without namespaces posted or fetched at paths carrying
// the operation and the city's code at the service. Every value of the RPS
// and of the cancellation letter travels AES-ECB encrypted under the
// authorization key (each value in zero-filled 16-byte blocks, Base64), the
// access key in clear beside them; the answers carry a result code.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Cipher.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// E(x): the whole value encrypted in zero-filled blocks, in Base64; an empty
// value stays empty.
class TCifraISSMap {
public:
    explicit TCifraISSMap(std::string_view chave) : aes_(chave) {}
    // Makes the encrypted form used for both the note fields and the cancellation letter. An
    // 11-digit CPF is filled to one 16-byte block and comes out as 24 Base64 characters. The early
    // exit matters because an absent value must stay an empty element rather than become the
    // cipher of nothing.
    std::string operator()(std::string_view x) const {
        return x.empty() ? std::string() : rtl::Base64Encode(aes_.EncryptZeroPadded(x));
    }
    // A(x, sempre): "#.00" with a point, when sempre or x > 0.
    std::string Valor(double x, bool sempre) const {
        // Written as !(x > 0), so zero, negatives and NaN all count as absent. With sempre false,
        // 0 gives an empty string; with sempre true, the same 0 is formatted and encrypted.
        if (!sempre && !(x > 0)) return {};
        rtl::TFormatSettings fs = rtl::FormatSettings();
        // The separators are set on a local copy, so the result does not depend on the machine's
        // locale: 1234.5 becomes 1234.50 even where the system writes a decimal comma.
        fs.DecimalSeparator = '.';
        fs.ThousandSeparator = '\0';
        return (*this)(rtl::FormatFloat("#.00", x, fs));
    }
    // Separate overload for Currency, so that fixed-point amounts go through FormatCurr and are
    // not converted to double on the way. The rule for sempre must stay equal to the one above.
    std::string Valor(rtl::Currency x, bool sempre) const {
        if (!sempre && !(x > 0)) return {};
        rtl::TFormatSettings fs = rtl::FormatSettings();
        fs.DecimalSeparator = '.';
        fs.ThousandSeparator = '\0';
        return (*this)(rtl::FormatCurr("#.00", x, fs));
    }
    // In this format language nn means minutes, since mm is the month: 5 March 2024 at 14:07:09 is
    // encrypted as 2024-03-05T14:07:09.
    std::string DataHora(rtl::TDateTime d) const { return (*this)(rtl::FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", d)); }

private:
    // The key is fixed at construction, so one object serves one key. The writer and the
    // cancellation each build their own from the settings they hold.
    rtl::TAesEcb aes_;
};

// Raised on this side by ExigirChave before anything is sent. The code is not numeric, so it
// cannot be confused with a result code from the table below.
const TMensagemErro kSemChaveAutoriz{"X999",
                                     "A \"Chave de Autorização\" do provedor não foi informada (os valores não podem "
                                     "ser cifrados): informe-a em Parâmetros › Fiscal › NFS-e."};

// Turns a numeric result code into its text. The numbering has gaps: 211, for instance, is not in
// the table and gives the uncatalogued text, as does the 0 that ProcessarMensagemErros passes for
// a code it cannot read as a number.
std::string DescricaoCodigoISSMap(int codigo) {
    // Static, so the map is built once, on the first call, and only read afterwards.
    static const std::map<int, const char*> tabela = {
        {100, "Processo concluído com sucesso"},
        {200, "Erro no recebimento dos dados"},
        {201, "Código da chave de criptografia (campo Key) Inválida"},
        {202, "Erro de criptografia"},
        {203, "Cadastro Contribuinte Mobiliário (CCM) não existe"},
        {204, "CNPJ/CPF do prestador não é a mesma do CCM dono da chave"},
        {205, "Senha Incorreta ou Inválida"},
        {206, "RPS Inválida (Não encontrou a RPS)"},
        {207, "RPS foi cancelada"},
        {208, "RPS possui uma solicitação de cancelamento"},
        {209, "O prazo para cancelamento da nota expirou"},
        {210, "Bloqueio de Competencia - Notas em aberto para geração de guia de ISSQN"},
        {212, "Contribuinte não liberado para emitir de RPS"},
        {213, "Contribuinte está bloqueado no sistema IssMap"},
        {221, "Erro na validação do campo Número da RPS"},
        {222, "Erro na validação do campo Data/Hora de Emissão da Nota"},
        {223, "Erro na validação do campo Descrição do Serviço da Nota"},
        {224, "Erro na validação do campo Flag de Cancelamento da Nota"},
        {225, "Erro na validação do campo Motivo do Cancelamento da Nota"},
        {226, "Erro na validação do campo Flag Retido na Fonte"},
        {227, "Erro na validação do campo Local de Execução"},
        {228, "Erro na validação do campo Código do Serviço Prestado"},
        {229, "Erro na validação do campo Serviço Prestado"},
        {230, "Erro na validação do campo Valor da Nota"},
        {231, "Erro na validação do campo Valor das Deduções"},
        {232, "Erro na validação do campo Valor da Base de Cálculo"},
        {233, "Erro na validação do campo Alíquota"},
        {234, "Erro na validação do campo Valor do ISS"},
        {235, "Retenção não permitida"},
        {236, "Retenção não permitida para pessoa física"},
        {237, "E-mail Tomador Obrigatório em retenções"},
        {241, "Erro na validação do campo CPF/CNPJ do Prestador"},
        {242, "Erro na validação do campo Nome/Razão do Prestador"},
        {243, "Erro na validação do campo Endereço do Prestador"},
        {244, "Erro na validação do campo Cidade do Prestador"},
        {245, "Erro na validação do campo de Inscrição Municipal do Prestador"},
        {246, "Erro na validação do campo Inscrição Estadual/Registro Geral do Prestador"},
        {247, "Erro na validação do campo Estado do Prestador"},
        {248, "Erro na validação do campo CEP do Prestador"},
        {249, "Erro na validação do campo Email do Prestador"},
        {251, "Erro na validação do campo CPF/CNPJ do Tomador"},
        {252, "Erro na validação do campo Nome/Razão do Tomador"},
        {253, "Erro na validação do campo Endereço do Tomador"},
        {254, "Erro na validação do campo Cidade do Tomador"},
        {255, "Erro na validação do campo Inscrição Municipal do Tomador"},
        {256, "Erro na validação do campo Inscrição Estadual/Registro Geral do Tomador"},
        {257, "Erro na validação do campo Estado do Tomador"},
        {258, "Erro na validação do campo CEP do Tomador"},
        {259, "Erro na validação do campo Email do Tomador"},
        {261, "Erro na validação da Pass"},
        {262, "Erro na validação da Key"},
        {271, "Erro de validação na porcentagem do campo porcentagemPIS"},
        {272, "Erro de validação na porcentagem do campo porcentagemCOFINS"},
        {273, "Erro de validação na porcentagem do campo porcentagemCSLL"},
        {274, "Erro de validação na porcentagem do campo porcentagemIRRF"},
        {275, "Erro de validação na porcentagem do campo porcentagemINSS"},
        {276, "Erro de validação na porcentagem do campo porcentagemOutros"},
        {281, "Erro de validação no valor do campo valorPIS"},
        {282, "Erro de validação no valor do campo valorCOFINS"},
        {283, "Erro de validação no valor do campo valorCSLL"},
        {284, "Erro de validação no valor do campo valorIRRF"},
        {285, "Erro de validação no valor do campo valorINSS"},
        {286, "Erro de validação no valor do campo valorOutros"},
        {290, "Erro na validação do serviço"},
        {294, "Sua cidade não permite este serviço"},
        {295, "Solicitação de Integração Pendente"},
        {296, "Solicitação Indeferida"},
        {297, "Integração Bloqueada"},
        {298, "Emissão de RPS não permitida em Homologação"},
        {299, "Sua cidade não possui emissão de RPS"},
    };
    const auto i = tabela.find(codigo);
    return i == tabela.end() ? "Código de erro não catalogado" : i->second;
}

}  // namespace

// Writes one RPS as a flat list of children under a single rps element, with no groups for
// provider, taker or service. Which party a value belongs to shows only in the suffix of the
// element's name.
class TNFSeW_ISSMap : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_ISSMap"; }

    // Builds the document from the note bound to the writer. Alerts and the document of an earlier
    // run are dropped first, so the same object can generate again. The result is true on every
    // normal return and therefore says nothing about whether alerts were raised.
    bool GerarXml() override {
        Configuracao();
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        // One cipher object serves every field below, so all encrypted values of the document
        // share the same key.
        const TCifraISSMap E(ChaveAutoriz);
        xml::TXmlElementoPtr raiz = CriarElemento("rps");
        // The limits of the service apply to the clear values; the coded text
        // is written whole (cutting it would break the cipher).
        auto campo = [&](std::string_view nome, const std::string& coded, int o = 1) {
            // The upper limit is wide because coded text grows: 1000 bytes of clear text fill 63
            // blocks, or 1008 bytes, and become 1344 Base64 characters. The parameter o is 1
            // unless the call passes 0, as it does for e-mails, registrations, the cancellation
            // reason and the activity description.
            raiz->Adicionar(AdicionarCampo(fkStr, "", nome, 0, 100000, o, coded, ""));
        };
        const TDadosPrestador& p = n.Prestador;
        const TDadosTomador& t = n.Tomador;
        // With sempre false, a rate that is not above zero reaches the element as an empty text,
        // not as an encrypted zero.
        campo("aliquota", E.Valor(v.Aliquota, false));
        // A constant, encrypted like any other value; it does not follow the state of the note.
        campo("status", E("normal"));
        campo("cepPrestador", E(p.Endereco.CEP));
        campo("cepTomador", E(t.Endereco.CEP));
        campo("cidadePrestador", E(p.Endereco.xMunicipio));
        campo("cidadeTomador", E(t.Endereco.xMunicipio));
        campo("codigoServicoPrestado", E(n.Servico.ItemListaServico));
        campo("cpfCnpjPrestador", E(p.IdentificacaoPrestador.CpfCnpj));
        campo("cpfCnpjTomador", E(t.IdentificacaoTomador.CpfCnpj));
        // The same number goes out again below as numeroNFSE, and the RPS date likewise appears
        // under two names. XML names are case-sensitive, so these are distinct elements and
        // neither replaces the other.
        campo("numeroNfse", E(n.Numero));
        campo("dataHoraEmissao", E.DataHora(n.DataEmissaoRps));
        campo("descServico", E(n.Servico.Discriminacao));
        campo("emailPrestador", E(p.Contato.Email), 0);
        campo("emailTomador", E(t.Contato.Email), 0);
        campo("enderecoPrestador", E(p.Endereco.Endereco));
        campo("enderecoTomador", E(t.Endereco.Endereco));
        campo("estadoPrestador", E(p.Endereco.UF));
        campo("estadoTomador", E(t.Endereco.UF));
        campo("ieRgPrestador", E(p.IdentificacaoPrestador.InscricaoEstadual), 0);
        campo("ieRgTomador", E(t.IdentificacaoTomador.InscricaoEstadual), 0);
        campo("imPrestador", E(p.IdentificacaoPrestador.InscricaoMunicipal), 0);
        campo("imTomador", E(t.IdentificacaoTomador.InscricaoMunicipal), 0);
        // Bypasses the campo helper's callers' pattern on purpose of content: this value is handed
        // over in clear, not through E, while everything around it is encrypted.
        raiz->Adicionar(AdicionarCampo(fkStrOrig, "", "Key", 0, 100000, 1, ChaveAcesso, ""));
        campo("localExecucao", E(n.Servico.MunicipioPrestacaoServico));
        campo("motivoCancelamento", E(n.MotivoCancelamento), 0);
        campo("nomeRazaoPrestador", E(p.RazaoSocial));
        campo("nomeRazaoTomador", E(t.RazaoSocial));
        campo("numeroRPS", E(n.IdentificacaoRps.Numero));
        // Only stRetencao yields S; any other state of the withholding is sent as N.
        campo("retidoNaFonte", E(v.IssRetido == stRetencao ? "S" : "N"));
        campo("servicoPrestado", E(n.Servico.DescricaoAtividade), 0);
        campo("valorBaseCalculo", E.Valor(v.BaseCalculo, false));
        // sempre is true here and for valorCredito, so a zero amount is still sent, as an
        // encrypted zero. The base, the tax and the note value are left empty instead when they
        // are not above zero.
        campo("valorDeducoes", E.Valor(v.ValorDeducoes, true));
        campo("valorIss", E.Valor(v.ValorIss, false));
        // Taken from the net value as it stands in the note. Nothing is calculated here, so
        // whoever fills the note must have set it before the XML is generated.
        campo("valorNota", E.Valor(v.ValorLiquidoNfse, false));
        campo("naturezaOperacao", E(NaturezaOperacaoToStr(n.NaturezaOperacao)));
        campo("valorCredito", E.Valor(n.ValorCredito, true));
        campo("numeroNFSE", E(n.Numero));
        campo("dataHoraEmissaoRPS", E.DataHora(n.DataEmissaoRps));
        campo("resposta", E(n.NumeroLote));
        // Must stay last: the move empties raiz, and campo holds raiz by reference, so no field
        // can be added after this line.
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// Reads two different layouts into the same note object: the issued note, whose elements carry a
// prefix for each party, and the RPS, whose unprefixed personal data is the taker's.
class TNFSeR_ISSMap : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_ISSMap"; }

    bool LerXml() override {
        const xml::TXmlDocument doc = AbrirDocumento();
        const TNo raiz = doc.Root();
        // The layout is chosen by a case-sensitive search of the whole text, before any element is
        // looked up. The outcome also sets tpXML on both the reader and the note.
        const bool nota = Arquivo.find("NOTA") != std::string::npos;
        FNFSe->tpXML = tpXML = nota ? txmlNFSe : txmlRPS;
        if (nota) {
            // The note may be a child of the root or the root itself; when no such child exists,
            // the root is read in its place.
            const TNo n = raiz.Child("NOTA");
            LerNota(n.IsNull() ? raiz : n);
        } else {
            LerRps(raiz);
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;

    // Text that cannot be parsed gives 0, which the callers treat as no date; the cancellation
    // test in LerNota relies on that by checking for a value above 0.
    static rtl::TDateTime DataBR(const std::string& texto) {
        return rtl::StrToDateTimeDef(rtl::Trim(texto), 0);
    }
    // Tells a filled date or time from an empty mask: a text made only of slashes, colons or
    // blanks has no digit and counts as missing.
    static bool TemDigito(const std::string& s) {
        return s.find_first_of("0123456789") != std::string::npos;
    }

    // The provider's or the taker's address, by the prefix of its elements.
    static void LerEndereco(const TNo& x, const std::string& p, TEndereco& e) {
        // The kind of street and its name come in separate elements and are joined with a space.
        // The prefix is glued to the element name, so PREST reads PRESTCEP and TOM reads TOMCEP.
        e.Endereco = Texto(x, p + "PREFIXODESC") + " " + Texto(x, p + "LOGDESC");
        e.Numero = Texto(x, p + "NUMERO");
        e.Bairro = Texto(x, p + "BAIRRODESC");
        e.CodigoMunicipio = Texto(x, p + "MUNICIPIOCOD");
        e.xMunicipio = Texto(x, p + "MUNICIPIODESC");
        e.UF = Texto(x, p + "MUNICIPIOUF");
        e.CEP = Texto(x, p + "CEP");
    }

    void LerNota(const TNo& x) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        const std::string dc = Texto(x, "DATACANCEL"), hc = Texto(x, "HORACANCEL");
        // Both parts must hold digits before they are joined; a date without a time, or the
        // reverse, leaves the cancellation moment untouched.
        if (TemDigito(dc) && TemDigito(hc)) n.NfseCancelamento.DataHora = DataBR(dc + " " + hc);
        n.MotivoCancelamento = Texto(x, "MOTIVOCANCEL");
        n.JustificativaCancelamento = Texto(x, "JUSTCANCEL");
        // Any one of the three signs is enough: a valid moment, a reason or a justification. Texts
        // of blanks alone do not count. This has to come after the three values are read, and it
        // is the only thing here that moves the note to the cancelled state.
        n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0 || !rtl::Trim(n.MotivoCancelamento).empty() ||
                                     !rtl::Trim(n.JustificativaCancelamento).empty();
        if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
        // Ampersands that are still escaped after the XML has been parsed are restored, so the
        // link's query parameters separate correctly.
        n.Link = rtl::StringReplace(Texto(x, "LINK"), "&amp;", "&", rtl::rfReplaceAll);
        n.NumeroLote = Texto(x, "LOTE");
        n.Numero = n.InfID.ID = Texto(x, "COD");
        n.Situacao = Inteiro(x, "SITCOD");
        n.IdentificacaoRps.Numero = Texto(x, "SEQUENCIA");
        // Element names mislead here: RPS fills the verification code, while the number of the RPS
        // comes from SEQUENCIA just above.
        n.CodigoVerificacao = Texto(x, "RPS");
        const int mes = Inteiro(x, "MESCOMP"), ano = Inteiro(x, "ANOCOMP");
        // The period is stored as the first day of its month: month 3 and year 2024 give 1 March
        // 2024. A missing part or a month above 12 leaves the field as it was, and keeps an
        // impossible date away from EncodeDate.
        if (mes > 0 && ano > 0 && mes <= 12) n.Competencia = rtl::EncodeDate(ano, mes, 1);
        // Trimmed after joining, so that two absent parts leave an empty text instead of a single
        // space. In that case the issue date already in the note is kept.
        const std::string emissao(rtl::Trim(Texto(x, "DATA") + " " + Texto(x, "HORA")));
        if (!emissao.empty()) n.DataEmissao = DataBR(emissao);
        // Anything but S, a missing element included, is recorded as not opted in.
        n.OptanteSimplesNacional = Texto(x, "PRESTSUPERSIMP") == "S" ? snSim : snNao;
        n.OutrasInformacoes = RestaurarQuebras(Texto(x, "OBSSERVICO"));
        n.Servico.ItemListaServico = Texto(x, "ATIVCOD");
        n.Servico.DescricaoAtividade = Texto(x, "ATIVDESC");
        n.Servico.CodigoMunicipio = Texto(x, "TOMMUNICIPIOCOD");
        n.Servico.MunicipioIncidencia = Inteiro(x, "TOMMUNICIPIOCOD");
        const std::string retido = Texto(x, "RETIDO");
        // Unlike LerRps, an unknown or missing value changes nothing here, and the note keeps the
        // state it had.
        if (retido == "S") v.IssRetido = stRetencao;
        else if (retido == "N") v.IssRetido = stNormal;
        v.BaseCalculo = Moeda(x, "BASECALC");
        v.ValorServicos = Moeda(x, "VALORTOTALSERVICOS");
        v.ValorIss = Moeda(x, "IMPOSTO");
        v.ValorDeducoes = Moeda(x, "DEDUCAO");
        // One element feeds two fields; the withheld ISS is the one that enters the net value at
        // the end of this method.
        v.ValorOutrasRetencoes = v.ValorIssRetido = Moeda(x, "RETENCAO");
        v.ValorPis = Moeda(x, "PIS");
        v.ValorCofins = Moeda(x, "COFINS");
        v.ValorInss = Moeda(x, "INSS");
        v.ValorIr = Moeda(x, "IR");
        v.ValorCsll = Moeda(x, "CSLL");
        // Derived, not read, so it depends on the five amounts above being set first. PIS 6.50,
        // COFINS 30.00, INSS 0, IR 15.00 and CSLL 10.00 give 61.50.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // These six amounts are added one by one to OutrasRetencoes, a field separate from the
        // ValorOutrasRetencoes filled above. The sum starts from what the note already holds.
        for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
            v.OutrasRetencoes = v.OutrasRetencoes + Moeda(x, outro);
        v.Aliquota = Decimal(x, "ALIQUOTA");
        TDadosPrestador& p = n.Prestador;
        p.RazaoSocial = p.NomeFantasia = Texto(x, "PRESTNOMERAZAO");
        p.IdentificacaoPrestador.CpfCnpj = Texto(x, "PRESTCPFCNPJ");
        p.IdentificacaoPrestador.InscricaoMunicipal = Texto(x, "PRESTCODMOBILIARIO");
        LerEndereco(x, "PREST", p.Endereco);
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(x, "TOMNOMERAZAO");
        t.IdentificacaoTomador.CpfCnpj = Texto(x, "TOMCPFCNPJ");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(x, "TOMINSCRICAOMUN");
        LerEndereco(x, "TOM", t.Endereco);
        // The item list is replaced only when the answer brings a SERVICOS element; without one,
        // the items already in the note stay. Clearing first keeps a second reading from
        // duplicating them.
        if (const TNo s = x.Child("SERVICOS"); !s.IsNull()) {
            n.Servico.ItemServico.Clear();
            for (const TNo& i : s.Children("SERVICO")) {
                TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
                it.CodigoItem = Texto(i, "CODIGO");
                it.Descricao = RestaurarQuebras(Texto(i, "DESCRICAO"));
                it.Quantidade = Decimal(i, "QUANTIDADE");
                it.ValorUnitario = Moeda(i, "VALOR");
                it.ValorDesconto = Moeda(i, "DESCONTO");
                // Gross total of the item: 3 units at 20.00 give 60.00, even when a discount of
                // 5.00 is recorded beside it.
                it.ValorTotal = it.ValorUnitario * it.Quantidade;
                it.Tributavel = snSim;
            }
        }
        // Calculated from the amounts read above, so it must follow them. Services of 1000.00 with
        // deductions of 100.00 and withheld ISS of 20.00 give 880.00 net. Federal withholdings are
        // not subtracted, and the two discounts are not read from this layout: they count with
        // whatever the note already has.
        v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                                v.ValorIssRetido);
        // Only the discounts lower this total; deductions and withheld tax do not, so the example
        // above keeps 1000.00.
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }

    // Reads the RPS layout. The provider's data is not filled from it, and neither the net value
    // nor the totals of the note are calculated.
    void LerRps(const TNo& x) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.NumeroLote = Texto(x, "LOTE");
        n.IdentificacaoRps.Numero = Texto(x, "SEQUENCIA");
        // Assigned in every case: a text that does not parse sets the issue date to 0, whereas
        // LerNota leaves the date alone when both parts are absent.
        n.DataEmissao = rtl::StrToDateTimeDef(Texto(x, "DATAEMISSAO") + " " + Texto(x, "HORAEMISSAO"), 0);
        n.Situacao = Inteiro(x, "SITUACAO");
        n.Servico.ItemListaServico = Texto(x, "ATIVIDADE");
        n.Servico.Discriminacao = RestaurarQuebras(Texto(x, "OBSERVACAO"));
        // Only S means withheld; a missing element resets the state to normal.
        v.IssRetido = Texto(x, "RETIDO") == "S" ? stRetencao : stNormal;
        v.Aliquota = Decimal(x, "ALIQUOTAAPLICADA");
        v.ValorDeducoes = Moeda(x, "DEDUCAO");
        v.ValorOutrasRetencoes = Moeda(x, "IMPOSTO");
        v.ValorIssRetido = Moeda(x, "RETENCAO");
        v.ValorPis = Moeda(x, "PIS");
        v.ValorCofins = Moeda(x, "COFINS");
        v.ValorInss = Moeda(x, "INSS");
        v.ValorIr = Moeda(x, "IR");
        v.ValorCsll = Moeda(x, "CSLL");
        TDadosTomador& t = n.Tomador;
        t.IdentificacaoTomador.CpfCnpj = Texto(x, "CPFCNPJ");
        t.IdentificacaoTomador.InscricaoEstadual = Texto(x, "RGIE");
        t.RazaoSocial = Texto(x, "NOMERAZAO");
        t.NomeFantasia = Texto(x, "NOMEFANTASIA");
        t.Endereco.CodigoMunicipio = Texto(x, "MUNICIPIO");
        t.Endereco.Bairro = Texto(x, "BAIRRO");
        t.Endereco.CEP = Texto(x, "CEP");
        t.Endereco.TipoLogradouro = Texto(x, "PREFIXO");
        t.Endereco.Endereco = Texto(x, "LOGRADOURO");
        t.Endereco.Complemento = Texto(x, "COMPLEMENTO");
        t.Endereco.Numero = Texto(x, "NUMERO");
        t.Contato.Email = Texto(x, "EMAIL");
        n.CondicaoPagamento.DataVencimento = DataPorTipo(x, "DATAVENCIMENTO", fkDatBR);
        const TNo s = x.Child("SERVICOS");
        // Nothing may be added after this point that must also run for an RPS without items,
        // because the method ends here and leaves the existing list intact.
        if (s.IsNull()) return;
        n.Servico.ItemServico.Clear();
        for (const TNo& i : s.Children("SERVICO")) {
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            it.Descricao = RestaurarQuebras(Texto(i, "DESCRICAO"));
            it.ValorUnitario = Moeda(i, "VALORUNIT");
            it.Quantidade = Decimal(i, "QUANTIDADE");
            // Same rule as in the note: unit value times quantity, with the discount stored apart
            // and not taken off.
            it.ValorTotal = it.ValorUnitario * it.Quantidade;
            it.ValorDesconto = Moeda(i, "DESCONTO");
        }
    }
};

// Transport without an envelope. What tells one operation from another is the address and the HTTP
// method given at construction, not the message.
class TREZoNFSeXWebserviceISSMap : public TREZoNFSeXWebserviceNoSoap {
public:
    using TREZoNFSeXWebserviceNoSoap::TREZoNFSeXWebserviceNoSoap;
// Generates one override per operation, all alike: the first argument is ignored, the message is
// sent as it is and no action name is given. The macro is undefined right after use so that it
// does not leak into other code.
#define QUARV_ISSMAP_OPERACAO(nome) \
    std::string nome(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); }
    QUARV_ISSMAP_OPERACAO(GerarNFSe)
    QUARV_ISSMAP_OPERACAO(ConsultarNFSeRps)
    QUARV_ISSMAP_OPERACAO(CancelarNFSe)
#undef QUARV_ISSMAP_OPERACAO

    std::string TratarXmlRetornado(const std::string& r) override {
        // Trimming comes after the clean-up steps, so blanks they leave at the ends go as well.
        return std::string(rtl::Trim(TratarRetorno(r, {Corpo, EntidadesDeDocumento, UTF8, Declaracao, Quebras})));
    }
};

// Each Montar method stores the HTTP method and path through Requisicao, and NovoWebservice then
// reads both to build the transport. The message must therefore be prepared before the web service
// object is created; otherwise it would use the values of the previous request.
class TREZoNFSeProviderISSMap : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // The note is ciphered under the authorisation key beside the access key;
    // the cancellation adds the password; the queries carry none.
    unsigned CredenciaisDoPedido(TServicoNFSe servico) const override {
        // The result is a set of flags joined by bitwise or. Cancellation needs the password too
        // because its letter carries it in the pass element.
        if (servico == svCancelarNFSe) return crChaveDigital | crChaveAutorizacao | crSenha;
        return servico == svGerarNFSe || servico == svRecepcionar || servico == svRecepcionarSincrono
                   ? crChaveDigital | crChaveAutorizacao
                   : 0u;
    }
    void Configuracao() override {
        // The base runs first, so that the settings below override its defaults and not the other
        // way round.
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        // This code becomes a segment of every path built below, so a change to the parameter
        // takes effect only when the configuration runs again.
        FCodigoCidade = g.Params.ValorParametro("CodigoCidade");
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdGerarNFSe;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        // Login is required along with the two keys because the password comes from it, although
        // only the cancellation sends it.
        g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarUnitario = s.ConsultarRps = s.CancelarNfse = s.ConsultarLinkNfse = true;
        SetXmlNameSpace("");
        // Schema validation is turned off in both places: in the configuration and in the flag
        // that tells whether schemas exist.
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& nfse) override {
        return TNFSeWClass::Criar<TNFSeW_ISSMap>(*this, nfse);
    }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& nfse) override {
        return TNFSeRClass::Criar<TNFSeR_ISSMap>(*this, nfse);
    }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe servico) override {
        const std::string url = GetURLServico(servico);
        // Checked before joining, since an empty base address plus FCaminho would still look like
        // a filled one.
        if (url.empty()) LevantarSemURL(*this);
        return std::make_unique<TREZoNFSeXWebserviceISSMap>(&Componente(), "application/xml", FMetodo,
                                                            url + FCaminho, servico);
    }

    std::string PrepararRpsLote(std::string_view x) override {
        const std::string e = ElementoComTags(std::string(x), "rps");
        // Keeps what lies between the first closing bracket and the last opening one, and wraps it
        // in a bare rps element, so attributes of the original opening tag are dropped. For a
        // self-closed or missing element the positions fail the test and an empty rps results.
        const size_t i = e.find('>'), f = e.rfind('<');
        return "<rps>" + (i != std::string::npos && f != std::string::npos && f > i ? e.substr(i + 1, f - i - 1) : "") +
               "</rps>";
    }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // The writer has encrypted the values by now, so this check is what stops a note made with
        // an empty key from being given a request.
        if (!ExigirChave(r)) return;
        r.ArquivoEnvio = p.Xml;
        // Environment code 2 selects the test path and any other code the live one: with city code
        // 12, the paths are /teste/enviar/12 and /novo/enviar/12.
        Requisicao("POST", (FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2 ? "/teste/enviar/" : "/novo/enviar/") + Segmento(FCodigoCidade));
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override { LerResultado(r); }

    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        // The request object is not asked for the taker; the document is looked up in the loaded
        // notes. The query thus needs the note of that RPS in the list, with its taker filled.
        const std::string tomador = CnpjTomadorDoRps(r.NumeroRps);
        if (tomador.empty()) return void(r.Erros.Adicionar(erros::CNPJTomador));
        Requisicao("GET", "/consulta/" + Segmento(FCodigoCidade) + "/" + Segmento(CnpjEmitente()) + "/" +
                              Segmento(tomador) + "/" + Segmento(r.NumeroRps));
        // A GET has no body, so the path is kept as the record of what was sent. It has to be
        // copied after Requisicao has set it.
        r.ArquivoEnvio = FCaminho;
    }
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override { LerResultado(r); }

    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        // The cast to void lets the error be added and the method left in one statement, whatever
        // Adicionar returns. The link query needs no taker, so this is its only check.
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        Requisicao("GET", "/QRCode/" + Segmento(FCodigoCidade) + "/" + Segmento(CnpjEmitente()) + "/" +
                              Segmento(r.NumeroRps));
        r.ArquivoEnvio = FCaminho;
    }
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override { LerResultado(r); }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        // The checks stop at the first missing item, so one error is reported at a time. The
        // number is numeric here, and 0 stands for not informed.
        if (i.NumeroRps == 0) return void(r.Erros.Adicionar(erros::NumeroRps));
        if (i.CNPJCPFTomador.empty()) return void(r.Erros.Adicionar(erros::CNPJTomador));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        if (!ExigirChave(r)) return;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        const TCifraISSMap E(e.WSChaveAutoriz);
        // Only the access key is escaped, being the one value in clear. The others are Base64,
        // whose letters, digits, plus, slash and equals sign need no escaping in XML.
        r.ArquivoEnvio = "<cartaCancelamento>" + Elemento("cpf_cnpj_pre", E(e.CNPJ)) +
                         Elemento("cpf_cnpj_tom", E(i.CNPJCPFTomador)) + Elemento("Key", xml::EscapeText(e.WSChaveAcesso)) +
                         Elemento("motivoCancelamento", E(i.MotCancelamento)) +
                         Elemento("num_RPS", E(std::to_string(i.NumeroRps))) + Elemento("pass", E(e.WSSenha)) +
                         "</cartaCancelamento>";
        Requisicao("POST", "/cancela/" + Segmento(FCodigoCidade));
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override { LerResultado(r); }

    // The service's result code as its message.
    static std::string ObterDescricaoCodigo(int codigo) { return DescricaoCodigoISSMap(codigo); }

private:
    void Requisicao(std::string metodo, std::string caminho) {
        FMetodo = std::move(metodo);
        FCaminho = std::move(caminho);
    }
    // Each variable part is encoded on its own, before the slashes are added; encoding the
    // finished path would touch the separators too.
    static std::string Segmento(std::string_view s) { return CodificarParaUrl(s); }
    std::string CnpjEmitente() const { return FAOwner->Configuracoes().Geral().Emitente.CNPJ; }
    // The taker's CNPJ of the query by RPS: that of the note of that RPS in the list.
    std::string CnpjTomadorDoRps(const std::string& numero) const {
        // An unknown RPS and a note whose taker has no document both end as an empty text, which
        // the query reports as a missing taker. Punctuation is removed, since a formatted CNPJ
        // contains a slash.
        const TNotaFiscal* nota = FAOwner->NotasFiscais().FindByRps(numero);
        return nota ? rtl::SomenteNumeros(nota->NFSe().Tomador.IdentificacaoTomador.CpfCnpj) : std::string();
    }
    // An empty authorization key would encrypt every value under zeros.
    bool ExigirChave(TNFSeWebserviceResponse& r) const {
        // Returns true when the request may go on. On false the error is already in the response,
        // so callers just return.
        if (!FAOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz.empty()) return true;
        r.Erros.Adicionar(kSemChaveAutoriz);
        return false;
    }
    // Shared by all operations, since their answers report the outcome in the same way.
    static void LerResultado(TNFSeWebserviceResponse& r) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) { ProcessarMensagemErros(raiz, r); });
    }
    static void ProcessarMensagemErros(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        const std::string codigo = TNFSeRClass::Texto(raiz, "codigo");
        // Exactly 100 is the only success. Every other text, an empty one included, adds an error
        // to the response.
        if (codigo == "100") return;
        const std::string digitos = rtl::SomenteNumeros(codigo);
        // Converts only codes made purely of digits and shorter than nine, so stoi can neither
        // fail nor overflow. The text 205 gives 205, while E205 differs from its own digits and
        // gives 0, hence the uncatalogued description. The error still carries the code as
        // received.
        const int n = !digitos.empty() && digitos == codigo && digitos.size() < 9 ? std::stoi(digitos) : 0;
        r.Erros.Adicionar(codigo, ObterDescricaoCodigo(n), "");
    }

    std::string FCodigoCidade;
    // Path of the current request, overwritten by each Requisicao call and appended to the service
    // address in NovoWebservice.
    std::string FCaminho;
    std::string FMetodo = "POST";
};

namespace membros {
void RegistrarISSMap() { RegistrarClasseProvedor<TREZoNFSeProviderISSMap>("TREZoNFSeProviderISSMap"); }
}  // namespace membros

}  // namespace quarv::nfse
