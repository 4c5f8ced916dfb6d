// Conam: records named after the service's register numbers ("Reg20" for
// each RPS, "Reg30" for its federal taxes, "Reg90" for the batch totals),
// carried in five SOAP operations with the issuer's login in every request.
//
// The values of the requests are escaped. The reader is routed by the
// document's root: the writer's own "Reg20Item" is an RPS, a "Reg20" (or
// "CompNfse") holding one is a note of the service.
#include <array>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

inline constexpr TMensagemErro SemUsuarioConam = erros::Usuario;
inline constexpr TMensagemErro SemSenhaConam = erros::Senha;

// Escapes its value, so it is for plain text only. Content that is already XML, such as a group of
// fields, goes through Elemento directly, or its tags would be escaped too.
std::string CampoConam(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }

// "#.00" with the separator: no thousands, no digit before it under 1.
std::string ValorConam(std::string t, char separador) {
    // Takes either a point or a comma as the decimal mark, so the result doesn't depend on which
    // one the formatter wrote.
    const size_t p = t.find_first_of(".,");
    if (p != std::string::npos) t[p] = separador;
    // Drops the lone zero before the separator: "0.50" with ',' becomes ",50" and "0.00" becomes
    // ",00", while "10.00" stays "10,00" because its second character is not the separator.
    if (t.rfind("0", 0) == 0 && t.size() > 1 && t[1] == separador) t.erase(0, 1);
    // The same for negatives, with the sign kept: "-0.50" becomes "-,50".
    if (t.rfind("-0", 0) == 0 && t.size() > 2 && t[2] == separador) t.erase(1, 1);
    return t;
}
std::string ValorConam(double v, char separador) { return ValorConam(rtl::FormatFloat("0.00", v), separador); }
std::string ValorConam(rtl::Currency v, char separador) { return ValorConam(rtl::FormatCurr("0.00", v), separador); }

// Upper case of the ASCII letters, apostrophes as blanks.
std::string MunicipioConam(std::string t) {
    for (char& c : t) {
        // Bytes outside 'a' to 'z' pass unchanged, accented letters among them: "Santa d'Oeste"
        // gives "SANTA D OESTE", but an "ã" stays as it is.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c == '\'') c = ' ';
    }
    return t;
}

// Pairs a tax's code with pointers to its rate and value inside TValores, so one loop can write,
// read or count the five taxes. An entry is used as v.*x.Aliquota on whichever TValores is at
// hand.
struct TTributoConam {
    const char* Sigla;
    double TValores::*Aliquota;
    rtl::Currency TValores::*Valor;
};
// Used by the writer for "Reg30", by the reader to route each "TributoSigla", and by the batch for
// "QtdReg30". A tax added here reaches those three, but the sums of the five values in LerReg30
// and MontarPedidoEmite are spelled out by hand and need it as well.
constexpr std::array<TTributoConam, 5> TributosConam{{
    {"PIS", &TValores::AliquotaPis, &TValores::ValorPis},
    {"COFINS", &TValores::AliquotaCofins, &TValores::ValorCofins},
    {"CSLL", &TValores::AliquotaCsll, &TValores::ValorCsll},
    {"INSS", &TValores::AliquotaInss, &TValores::ValorInss},
    {"IR", &TValores::AliquotaIr, &TValores::ValorIr},
}};

}  // namespace

// ---------------------------------------------------------------------------
// The "Reg20Item" record

class TNFSeW_Conam : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_Conam"; }

    // Builds one "Reg20Item" from FNFSe, adding the fields in the order of the calls, and leaves
    // it as the writer's document. MontarPedidoEmite later takes the content of this record into
    // the batch.
    bool GerarXml() override {
        Configuracao();
        // Set after Configuracao, so that the comma holds for the decimal fields written below
        // whatever the base chose.
        FOpcoes.SeparadorDecimal = ",";
        FAlertas.clear();
        LimparDocumento();
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        const TDadosTomador& t = n.Tomador;
        xml::TXmlElementoPtr raiz = CriarElemento("Reg20Item");
        xml::TXmlElemento& e = *raiz;
        auto texto = [&](std::string_view nome, int min, int max, std::string_view valor, std::string_view d = {}) {
            e.Adicionar(AdicionarCampo(fkStr, "#1", nome, min, max, 1, valor, d));
        };
        // The type of x is left open because amounts are Currency and rates are double; both go
        // out as fkDe2 fields.
        auto valor = [&](std::string_view nome, int max, auto x) {
            e.Adicionar(AdicionarCampo(fkDe2, "#1", nome, 1, max, 1, x, ""));
        };
        const std::string quebra = FOpcoes.QuebradeLinha;
        // Turns the configured line break into two backslashes (the literal is escaped), the mark
        // that the reader turns back into CR LF. With no line break configured there is nothing to
        // search for and the text goes out as it is.
        const auto quebras = [&](const std::string& x) {
            return quebra.empty() ? x : rtl::StringReplace(x, quebra, "\\\\", rtl::rfReplaceAll);
        };
        texto("TipoNFS", 1, 3, n.IdentificacaoRps.Tipo == trRPS ? "RPS" : "RPC");
        texto("NumRps", 1, 9, n.IdentificacaoRps.Numero, "Numero do RPS");
        // An empty series is sent as "001".
        texto("SerRps", 1, 3, n.IdentificacaoRps.Serie.empty() ? std::string("001") : n.IdentificacaoRps.Serie,
              "Serie do RPS");
        texto("DtEmi", 1, 10, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissaoRps));
        texto("RetFonte", 1, 3, v.IssRetido == stNormal || static_cast<int>(v.IssRetido) == 5 ? "NAO" : "SIM");
        texto("CodSrv", 1, 5, n.Servico.ItemListaServico);
        // The description and the deduction text use fkStrOrig instead of the fkStr of the other
        // texts, after their line breaks have been replaced.
        e.Adicionar(AdicionarCampo(fkStrOrig, "#1", "DiscrSrv", 1, 4000, 1, quebras(n.Servico.Discriminacao), ""));
        valor("VlNFS", 16, v.ValorServicos);
        valor("VlDed", 16, v.ValorDeducoes);
        e.Adicionar(AdicionarCampo(fkStrOrig, "#1", "DiscrDed", 1, 4000, 1, quebras(v.JustificativaDeducao), ""));
        valor("VlBasCalc", 16, v.BaseCalculo);
        valor("AlqIss", 5, v.Aliquota);
        valor("VlIss", 16, v.ValorIss);
        valor("VlIssRet", 16, v.ValorIssRetido);
        std::string doc(rtl::Trim(t.IdentificacaoTomador.CpfCnpj));
        // Two words in the document field stand for a taker without a number, and they steer the
        // municipality, state, postal code, phone and registration below. They must match exactly,
        // in upper case, and are kept as text; anything else is cut to its digits, so
        // "123.456.789-09" becomes "12345678909".
        const bool consumidor = doc == "CONSUMIDOR", exterior = doc == "EXTERIOR";
        if (!consumidor && !exterior) doc = rtl::SomenteNumeros(doc);
        texto("CpfCnpTom", 1, 14, doc);
        texto("RazSocTom", 1, 60, t.RazaoSocial);
        texto("TipoLogtom", 1, 10, t.Endereco.TipoLogradouro);
        texto("LogTom", 1, 60, t.Endereco.Endereco);
        texto("NumEndTom", 1, 10, t.Endereco.Numero);
        texto("ComplEndTom", 1, 60, t.Endereco.Complemento);
        texto("BairroTom", 1, 60, t.Endereco.Bairro);
        const TEndereco& p = n.Prestador.Endereco;
        std::string fone = rtl::SomenteNumeros(t.Contato.Telefone);
        // Keeps the last eight digits, which drops the area code: "(11) 3456-7890" gives
        // "1134567890" and then "34567890". Shorter numbers stay whole.
        if (fone.size() > 8) fone = fone.substr(fone.size() - 8);
        // An unidentified consumer is placed in the provider's own municipality and state, a
        // foreign taker in "EXTERIOR" and "EX". Only a normal taker uses its own address here, and
        // the two special cases also get a postal code of zeros.
        texto("MunTom", 1, 60,
              consumidor ? MunicipioConam(p.xMunicipio) : exterior ? std::string("EXTERIOR") : MunicipioConam(t.Endereco.xMunicipio));
        texto("SiglaUFTom", 2, 2, consumidor ? p.UF : exterior ? std::string("EX") : t.Endereco.UF);
        texto("CepTom", 1, 8, consumidor || exterior ? std::string("00000000") : rtl::SomenteNumeros(t.Endereco.CEP));
        texto("Telefone", 1, 10, consumidor ? std::string() : fone);
        texto("InscricaoMunicipal", 1, 20,
              consumidor || exterior ? std::string() : t.IdentificacaoTomador.InscricaoMunicipal);
        // The place of service is written only when it is the provider's, and its fields come from
        // the provider's address.
        if (n.LogradouLocalPrestacaoServico == llpPrestador) {
            texto("TipoLogLocPre", 1, 10, p.TipoLogradouro);
            texto("LogLocPre", 1, 60, p.Endereco);
            texto("NumEndLocPre", 1, 10, p.Numero);
            texto("ComplEndLocPre", 1, 60, p.Complemento);
            texto("BairroLocPre", 1, 60, p.Bairro);
            texto("MunLocPre", 1, 60, MunicipioConam(p.xMunicipio));
            texto("SiglaUFLocpre", 2, 2, p.UF);
            texto("CepLocPre", 1, 8, p.CEP);
        }
        texto("Email1", 1, 120, t.Contato.Email);
        // Of the copy addresses only the first two are sent, as "Email2" and "Email3"; "Email1" is
        // the taker's own.
        if (n.email.Count() >= 1) texto("Email2", 1, 120, n.email[0].emailCC);
        if (n.email.Count() >= 2) texto("Email3", 1, 120, n.email[1].emailCC);
        // Looks for a rate above zero before creating "Reg30", so a note without federal taxes
        // gets no empty group.
        bool algum = false;
        for (const TTributoConam& x : TributosConam) algum = algum || v.*x.Aliquota > 0;
        if (algum) {
            xml::TXmlElementoPtr g = CriarElemento("Reg30");
            for (const TTributoConam& x : TributosConam) {
                // A tax is listed by its rate, not its value. MontarPedidoEmite counts "QtdReg30"
                // with the same test, and the two have to change together or the total would no
                // longer match the items sent: with only PIS at 0.65 and COFINS at 3.00, two items
                // are written and two are counted.
                if (!(v.*x.Aliquota > 0)) continue;
                xml::TXmlElementoPtr i = CriarElemento("Reg30Item");
                i->Adicionar(AdicionarCampo(fkStr, "#1", "TributoSigla", 1, 6, 1, x.Sigla, ""));
                i->Adicionar(AdicionarCampo(fkDe2, "#1", "TributoAliquota", 1, 5, 1, v.*x.Aliquota, ""));
                i->Adicionar(AdicionarCampo(fkDe2, "#1", "TributoValor", 1, 16, 1, v.*x.Valor, ""));
                g->Adicionar(std::move(i));
            }
            e.Adicionar(std::move(g));
        }
        // Hands the finished tree over, so this comes last; raiz must not be used after the move.
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// ---------------------------------------------------------------------------
// Reading a record

class TNFSeR_Conam : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_Conam"; }

    // Chooses between two layouts by the name of the root. A "Reg20Item" at the root is read as an
    // RPS; under any other root the record is looked for one level down, first as "Reg20Item" and
    // then as "CompNfse".
    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        const TNo raiz = d.Root();
        const bool rps = raiz.LocalName() == "Reg20Item";
        // The kind is stored both in the reader and in the note, so the two agree.
        FNFSe->tpXML = tpXML = rps ? txmlRPS : txmlNFSe;
        if (rps) {
            LerXmlRps(raiz);
        } else {
            TNo r = raiz.Child("Reg20Item");
            if (r.IsNull()) r = raiz.Child("CompNfse");
            // Normal is the starting state; LerXmlNfse changes it only when "SitNf" is "2".
            FNFSe->SituacaoNfse = snNormal;
            if (!r.IsNull()) LerXmlNfse(r);
        }
        return true;
    }

private:
    using TNo = xml::TXmlNode;
    static rtl::TDateTime DataBR(const TNo& e, std::string_view nome) { return DataPorTipo(e, nome, fkDatBR); }
    std::string Discriminacao(const TNo& e) {
        // Undoes the writer's marks: two backslashes become CR LF. The items are then read from
        // the restored text, not from the raw field, so a call to this method also has that effect
        // on the note.
        const std::string t = rtl::StringReplace(Texto(e, "DiscrSrv"), "\\\\", "\r\n", rtl::rfReplaceAll);
        LerItensDiscriminacao(t);
        return t;
    }

    // Fills rate and value of each tax found by its code; an unknown code matches no entry and is
    // passed over. Without a "Reg30" group the method returns at once and the taxes and their sum
    // stay as they were.
    void LerReg30(const TNo& e) {
        TValores& v = FNFSe->Servico.Valores;
        const TNo g = e.Child("Reg30");
        if (g.IsNull()) return;
        for (const TNo& i : g.Children("Reg30Item")) {
            const std::string sigla = Texto(i, "TributoSigla");
            for (const TTributoConam& x : TributosConam)
                if (sigla == x.Sigla) {
                    v.*x.Aliquota = Decimal(i, "TributoAliquota");
                    v.*x.Valor = Moeda(i, "TributoValor");
                }
            // Recomputed after each item from all five values, so the last pass leaves the full
            // sum: PIS 6.50 alone gives 6.50, and COFINS 30.00 after it gives 36.50.
            v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        }
    }

    void LerXmlNfse(const TNo& e) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.Numero = Texto(e, "NumNf");
        n.SeriePrestacao = Texto(e, "SerNf");
        if (Texto(e, "SitNf") == "2") n.SituacaoNfse = snCancelado;
        n.MotivoCancelamento = Texto(e, "MotivoCncNf");
        // The issue date may come under either of two tags; "DtEmi" wins when it has text. If the
        // chosen tag is empty too, the issue date and the accrual date are left alone.
        const std::string emi = Texto(e, "DtEmi").empty() ? "DtEmiNf" : "DtEmi";
        if (!Texto(e, emi).empty()) n.DataEmissao = n.Competencia = DataBR(e, emi);
        if (!Texto(e, "DtEmiRps").empty()) n.DataEmissaoRps = DataBR(e, "DtEmiRps");
        n.dhRecebimento = DataHora(e, "DtHrGerNf");
        // A missing reception time is replaced by the current one, so reading the same document
        // twice can give two different values.
        if (n.dhRecebimento == 0) n.dhRecebimento = rtl::Now();
        n.IdentificacaoRps.Numero = Texto(e, "NumRps");
        n.IdentificacaoRps.Serie = Texto(e, "SerRps");
        // The identifier joins the digits of the RPS number with the series: number "123" and
        // series "001" give "123001".
        n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        n.CodigoVerificacao = Texto(e, "CodVernf");
        n.OptanteSimplesNacional = Texto(e, "TipoTribPre") == "SN" ? snSim : snNao;
        const std::string adesao = Texto(e, "DtAdeSN");
        // An unfilled date can arrive as its bare slashes, which has to be ruled out before the
        // text is parsed as a date.
        if (!adesao.empty() && adesao != "/  /") n.DataOptanteSimplesNacional = DataBR(e, "DtAdeSN");
        TDadosPrestador& p = n.Prestador;
        p.RazaoSocial = Texto(e, "RazSocPre");
        p.IdentificacaoPrestador.CpfCnpj = Texto(e, "CpfCnpjPre");
        p.IdentificacaoPrestador.InscricaoEstadual = Texto(e, "IEPr");
        p.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "CodCadBic");
        p.Endereco.Endereco = Texto(e, "LogPre");
        p.Endereco.Numero = Texto(e, "NumEndPre");
        p.Endereco.Bairro = Texto(e, "BairroPre");
        p.Endereco.Complemento = Texto(e, "ComplEndPre");
        p.Endereco.xMunicipio = Texto(e, "MunPre");
        p.Endereco.CEP = Texto(e, "CepPre");
        p.Endereco.UF = Texto(e, "SiglaUFPre");
        n.Servico.Discriminacao = Discriminacao(e);
        n.Servico.ItemListaServico = Texto(e, "CodSrv");
        n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
        v.ValorIssRetido = Moeda(e, "VlIssRet");
        // A withheld amount above zero is what marks the ISS as withheld in a note. The flag then
        // decides the net value, the withholding code and the ISS amount, so "VlIssRet" has to be
        // read first.
        const bool retido = v.ValorIssRetido > rtl::Currency(0);
        // With "VlNFS" 1000,00 and 50,00 withheld the net value is 950.00; with nothing withheld
        // it is the full 1000.00.
        n.ValoresNfse.ValorLiquidoNfse = Moeda(e, "VlNFS") - (retido ? v.ValorIssRetido : rtl::Currency(0));
        n.ValoresNfse.BaseCalculo = Moeda(e, "VlBasCalc");
        n.ValoresNfse.Aliquota = Decimal(e, "AlqIss");
        n.ValoresNfse.ValorIss = Moeda(e, "VlIss");
        v.ValorDeducoes = Moeda(e, "VlDed");
        v.JustificativaDeducao = Texto(e, "DiscrDed");
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(e, "RazSocTom");
        // The note spells this tag with a "j" and the RPS without it ("CpfCnpTom", as the writer
        // has it), so the two readers can't share the name.
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "CpfCnpjTom");
        t.Endereco.Endereco = Texto(e, "LogTom");
        t.Endereco.Numero = Texto(e, "NumEndTom");
        t.Endereco.Complemento = Texto(e, "ComplEndTom");
        t.Endereco.Bairro = Texto(e, "BairroTom");
        t.Endereco.xMunicipio = Texto(e, "MunTom");
        t.Endereco.UF = Texto(e, "SiglaUFTom");
        t.Endereco.CEP = Texto(e, "CepTom");
        v.ValorServicos = n.ValoresNfse.ValorLiquidoNfse;
        v.BaseCalculo = n.ValoresNfse.BaseCalculo;
        v.Aliquota = n.ValoresNfse.Aliquota;
        v.IssRetido = retido ? stRetencao : stNormal;
        // Withheld ISS leaves this amount at zero, while ValoresNfse.ValorIss keeps what the
        // document said.
        v.ValorIss = retido ? rtl::Currency(0) : n.ValoresNfse.ValorIss;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        LerReg30(e);
        ObterLink();
    }

    void LerXmlRps(const TNo& e) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        // Only "RPS" is recognised; the "RPC" that the writer uses for the other types comes back
        // as trNenhum.
        n.IdentificacaoRps.Tipo = Texto(e, "TipoNFS") == "RPS" ? trRPS : trNenhum;
        n.IdentificacaoRps.Numero = Texto(e, "NumRps");
        n.IdentificacaoRps.Serie = Texto(e, "SerRps");
        if (!Texto(e, "DtEmi").empty()) n.DataEmissaoRps = n.Competencia = DataBR(e, "DtEmi");
        n.Servico.ItemListaServico = Texto(e, "CodSrv");
        n.Servico.Discriminacao = Discriminacao(e);
        // Anything but "NAO" counts as withheld, a missing field included.
        v.IssRetido = Texto(e, "RetFonte") == "NAO" ? stNormal : stRetencao;
        v.ValorServicos = Moeda(e, "VlNFS");
        v.ValorDeducoes = Moeda(e, "VlDed");
        v.BaseCalculo = Moeda(e, "VlBasCalc");
        v.Aliquota = Decimal(e, "AlqIss");
        v.ValorIss = Moeda(e, "VlIss");
        v.ValorIssRetido = Moeda(e, "VlIssRet");
        v.JustificativaDeducao = Texto(e, "DiscrDed");
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(e, "RazSocTom");
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "CpfCnpTom");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "InscricaoMunicipal");
        t.Endereco.TipoLogradouro = Texto(e, "TipoLogtom");
        t.Endereco.Endereco = Texto(e, "LogTom");
        t.Endereco.Numero = Texto(e, "NumEndTom");
        t.Endereco.Complemento = Texto(e, "ComplEndTom");
        t.Endereco.Bairro = Texto(e, "BairroTom");
        t.Endereco.xMunicipio = Texto(e, "MunTom");
        t.Endereco.UF = Texto(e, "SiglaUFTom");
        t.Endereco.CEP = Texto(e, "CepTom");
        t.Contato.Telefone = Texto(e, "Telefone");
        t.Contato.Email = Texto(e, "Email1");
        // The "LocPre" fields go into the provider's address because that is where the writer
        // takes them from.
        TEndereco& p = n.Prestador.Endereco;
        p.Endereco = Texto(e, "LogLocPre");
        n.LogradouLocalPrestacaoServico = p.Endereco != t.Endereco.Endereco ? llpPrestador : llpTomador;
        p.TipoLogradouro = Texto(e, "TipoLogLocPre");
        p.Numero = Texto(e, "NumEndLocPre");
        p.Complemento = Texto(e, "ComplEndLocPre");
        p.Bairro = Texto(e, "BairroLocPre");
        p.xMunicipio = Texto(e, "MunLocPre");
        p.UF = Texto(e, "SiglaUFLocpre");
        p.CEP = Texto(e, "CepLocPre");
        // Empty copies are not added, so the list holds addresses with text only, in the order of
        // the tags.
        for (const char* x : {"Email2", "Email3"})
            if (!Texto(e, x).empty()) n.email.New().emailCC = Texto(e, x);
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        LerReg30(e);
    }
};

// ---------------------------------------------------------------------------
// The transport

class TREZoNFSeXWebserviceConam : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    std::string TratarXmlRetornado(const std::string& r) override {
        // Works in two passes whose order matters: body, entities and declaration are treated
        // first, the result is trimmed and passed through EspacosTodos, and only that text has its
        // line breaks, prefixes and ampersands treated.
        std::string t = EspacosTodos(std::string(rtl::Trim(TratarRetorno(r, {Corpo, Entidades, Declaracao}))));
        return TratarRetorno(std::move(t), {Quebras, Prefixos, EComercial});
    }

protected:
    // Looks the service up in five operations and returns false for any other. One name serves the
    // body and the action: svRecepcionar gives the element "nfe:ws_nfe.PROCESSARPS" and the action
    // "NFeaction/AWS_NFE.PROCESSARPS".
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        static constexpr std::array<TOperacaoMembro, 5> Operacoes{{
            {svRecepcionar, "PROCESSARPS", {}, "Sdt_processarpsout"},
            {svConsultarSituacao, "CONSULTAPROTOCOLO", {}, "Sdt_consultaprotocoloout"},
            {svConsultarLote, "CONSULTANOTASPROTOCOLO", {}, "Sdt_consultanotasprotocoloout"},
            {svConsultarLinkNFSe, "IMPRESSAOLINKNFSE", {}, "SDT_IMPRESSAO_OUT"},
            {svCancelarNFSe, "CANCELANOTAELETRONICA", {}, "Sdt_retornocancelanfe"},
        }};
        const TOperacaoMembro* o = OperacaoDaTabela(Operacoes, s);
        if (!o) return false;
        const std::string nome(o->Elemento);
        const bool link = s == svConsultarLinkNFSe;
        // The link query differs from the other four: its message travels inside "Xml_entrada" by
        // way of Carregar with cgEscapado, where the others place theirs directly under the
        // operation.
        c.Corpo = Elemento("nfe:ws_nfe." + nome, link ? Elemento("Xml_entrada", Carregar(msg, cgEscapado)) : msg);
        c.NameSpaces = {DeclaracaoNS("nfe", "NFe")};
        c.Acao = "NFeaction/AWS_NFE." + nome;
        // For the link query the answer is wrapped twice, so two names are listed, the outer
        // "Xml_saida" first; the other operations have one.
        c.Respostas = link ? TListaNomes{"Xml_saida", std::string(o->Resposta)} : TListaNomes{std::string(o->Resposta)};
        return true;
    }
};

// ---------------------------------------------------------------------------
// The provider

class TREZoNFSeProviderConam : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // Starts from the base settings and then replaces those that differ, so the base call must
    // stay first. The service needs a login and no certificate, and batches are sent
    // asynchronously: the sending returns a protocol, which the situation and batch queries then
    // carry.
    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador.clear();
        // The same two backslashes that the writer puts in place of line breaks and the reader
        // looks for; the three have to agree.
        g.SeparadorLinhas = "\\\\";
        g.UseCertificateHTTP = false;
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        g.Autenticacao.RequerCertificado = false;
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
        s.ConsultarLinkNfse = true;
        SetXmlNameSpace("");
        // Turns schema validation off, in step with the flag below that says there are no schemas.
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    // Names the writer, reader and transport classes that belong to this provider.
    QUARV_CRIADORES_MEMBRO(TNFSeW_Conam, TNFSeR_Conam, TREZoNFSeXWebserviceConam)

    std::string SituacaoLoteRpsToStr(TSituacaoLoteRps v) override {
        switch (v) {
            case sLoteNaoProcessado: return "1";
            case sLoteEmProcessamento: return "2";
            case sLoteProcessadoErro: return "3";
            case sLoteProcessadoAviso: return "4";
            case sLoteProcessadoSucesso: return "5";
            default: return {};
        }
    }
    TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, std::string_view s) override {
        // Codes "2" to "5" return early with ok true. What is left is either "1", which is valid,
        // or an unknown text, which gives the same state with ok false, so only ok tells the two
        // apart.
        ok = true;
        if (s == "2") return sLoteEmProcessamento;
        if (s == "3") return sLoteProcessadoErro;
        if (s == "4") return sLoteProcessadoAviso;
        if (s == "5") return sLoteProcessadoSucesso;
        ok = s == "1";
        return sLoteNaoProcessado;
    }
    std::string SituacaoLoteRpsToDescricao(TSituacaoLoteRps v) override {
        switch (v) {
            case sLoteNaoProcessado: return "Aguardando Processamento";
            case sLoteEmProcessamento: return "Em Processamento";
            case sLoteProcessadoErro: return "Lote Processado com Erro";
            case sLoteProcessadoAviso: return "Lote Processado com Aviso";
            case sLoteProcessadoSucesso: return "Lote Processado com Sucesso";
            default: return {};
        }
    }

    // Builds the whole batch in one pass over the notes, collecting the records, the period and
    // the totals together, then wraps them with the login. ArquivoEnvio is assigned only at the
    // end, so any early return leaves it untouched.
    void MontarPedidoEmite(TNFSeEmiteResponse& r) override {
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const int n = notas.Count();
        if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
        if (n > r.MaxRps)
            r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                          " RPS) excedido. Quantidade atual: " + std::to_string(n));
        // Both checks on the number of notes are made before leaving, and nothing is prepared when
        // either has failed.
        if (!r.Erros.Empty()) return;
        TNFSeParamsResponse p;
        std::string registros;
        rtl::TDateTime inicio = 0, fim = 0;
        rtl::Currency nfs, iss, ded, issRet, tributos;
        int reg30 = 0;
        for (int i = 0; i < n; ++i) {
            // Has to come before XmlRps is read below. One note that can't be prepared stops the
            // whole batch.
            if (!PrepararRps(notas[i], FConfigAssinar.Rps, p, r)) return;
            const TNFSe& x = notas[i].NFSe();
            const TValores& v = x.Servico.Valores;
            // The first note seeds both ends of the period, since a start of zero would otherwise
            // stay the earliest date.
            if (i == 0 || x.DataEmissao < inicio) inicio = x.DataEmissao;
            if (i == 0 || x.DataEmissao > fim) fim = x.DataEmissao;
            nfs += v.ValorServicos;
            iss += v.ValorIss;
            ded += v.ValorDeducoes;
            issRet += v.ValorIssRetido;
            tributos += v.ValorIr + v.ValorCofins + v.ValorPis + v.ValorInss + v.ValorCsll;
            // Counts the "Reg30Item" entries over the batch, not the notes: two notes with three
            // taxes each add up to 6.
            for (const TTributoConam& t : TributosConam) reg30 += v.*t.Aliquota > 0 ? 1 : 0;
            // Takes each record without its XML declaration and wraps its content again in a plain
            // "Reg20Item", because a declaration is not allowed in the middle of a document.
            registros += Elemento("Reg20Item", ConteudoDoElemento(RemoverDeclaracaoXml(notas[i].XmlRps), "Reg20Item"));
        }
        if (!ConferirLogin(r)) return;
        // The tax regime is sent once per batch and is taken from the first note; the others are
        // not compared with it, so a batch should hold notes of one regime.
        const TNFSe& primeiro = notas[0].NFSe();
        std::string tributacao;
        // Simples Nacional goes before the ISS situation: such an issuer is type 4 whatever
        // ExigibilidadeISS says, and only this type carries the joining date and the rate.
        if (primeiro.OptanteSimplesNacional == snSim) {
            tributacao = "<TipoTrib>4</TipoTrib>" +
                         CampoConam("DtAdeSN", rtl::FormatDateTime("dd/mm/yyyy", primeiro.DataOptanteSimplesNacional)) +
                         CampoConam("AlqIssSN_IP", ValorConam(primeiro.Servico.Valores.AliquotaSN, ','));
        } else {
            switch (primeiro.Servico.ExigibilidadeISS) {
                case exiExigivel: tributacao = "<TipoTrib>1</TipoTrib>"; break;
                case exiNaoIncidencia:
                case exiIsencao:
                case exiImunidade: tributacao = "<TipoTrib>2</TipoTrib>"; break;
                case exiExportacao: tributacao = "<TipoTrib>5</TipoTrib>"; break;
                case exiSuspensaDecisaoJudicial:
                case exiSuspensaProcessoAdministrativo: tributacao = "<TipoTrib>3</TipoTrib>"; break;
                // Any other value adds no "TipoTrib" at all.
                default: break;
            }
        }
        // Totals of the batch. Two notes of 1000.00 and 500.00 with ISS of 50.00 and 25.00 and no
        // deductions give "QtdRegNormal" 2, "ValorNFS" 1500,00, "ValorISS" 75,00 and "ValorDed"
        // ,00.
        const std::string reg90 =
            Elemento("Reg90", CampoConam("QtdRegNormal", std::to_string(n)) + CampoConam("ValorNFS", ValorConam(nfs, ',')) +
                                  CampoConam("ValorISS", ValorConam(iss, ',')) + CampoConam("ValorDed", ValorConam(ded, ',')) +
                                  CampoConam("ValorIssRetTom", ValorConam(issRet, ',')) +
                                  CampoConam("QtdReg30", std::to_string(reg30)) +
                                  CampoConam("ValorTributos", ValorConam(tributos, ',')));
        // Year and month follow the earliest note: a batch from 30/01 to 02/02 goes out as month
        // 01, with both dates in "DTIni" and "DTFin". The records are already XML, so they go
        // through Elemento unescaped, with their line breaks removed.
        r.ArquivoEnvio = Elemento(
            "Sdt_processarpsin",
            Login() + Elemento("SDTRPS", CampoConam("Ano", rtl::FormatDateTime("yyyy", inicio)) +
                                             CampoConam("Mes", rtl::FormatDateTime("mm", inicio)) +
                                             CampoConam("CPFCNPJ", FAOwner->Configuracoes().Geral().Emitente.CNPJ) +
                                             CampoConam("DTIni", rtl::FormatDateTime("dd/mm/yyyy", inicio)) +
                                             CampoConam("DTFin", rtl::FormatDateTime("dd/mm/yyyy", fim)) + tributacao +
                                             Elemento("Versao", "2.00") + Elemento("Reg20", AjustarQuebrasLinha(registros, "")) +
                                             reg90));
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        // LerRetornoXml supplies the root of the answer to the function given, the pattern that
        // the other answers follow as well. A protocol is stored even when the messages hold
        // errors.
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            r.Protocolo = TNFSeRClass::Texto(raiz, "Protocolo");
        });
    }

    void MontarPedidoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override {
        PedidoProtocolo(r, "Sdt_consultaprotocoloin");
    }
    void LerRespostaConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            r.Protocolo = TNFSeRClass::Texto(raiz, "PrtCSerRps");
            // The code is kept as received, and its text comes from the provider's own tables: "3"
            // is described as "Lote Processado com Erro".
            r.Situacao = TNFSeRClass::Texto(raiz, "PrtXSts");
            bool ok = false;
            r.DescSituacao = SituacaoLoteRpsToDescricao(StrToSituacaoLoteRps(ok, r.Situacao));
        });
    }

    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        PedidoProtocolo(r, "Sdt_consultanotasprotocoloin");
    }
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            Mensagens(raiz, r);
            const xml::TXmlNode lista = raiz.Child("XML_Notas");
            // Without a list only the messages speak; a list that is present but empty is reported
            // as an error of its own.
            if (lista.IsNull()) return;
            const auto regs = lista.Children("Reg20");
            if (regs.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            for (const xml::TXmlNode& reg : regs) {
                const std::string rps = TNFSeRClass::Texto(reg.Child("Reg20Item"), "NumRps");
                // The RPS number is the only link between a returned record and the notes loaded,
                // so a record without one is passed over.
                if (rps.empty()) continue;
                // The node given is the "Reg20", not the "Reg20Item" inside it; with the inner one
                // as root, TNFSeR_Conam would read the record as an RPS.
                TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(rps), reg);
                // A record that gives no note adds no summary and saves no file, and the loop goes
                // on with the next.
                if (!nota) continue;
                const TNFSe& x = nota->NFSe();
                TNFSeResumoCollectionItem& s = r.Resumos.New();
                s.NumeroNota = x.Numero;
                s.Data = x.DataEmissao;
                s.Link = x.Link;
                s.CodigoVerificacao = x.CodigoVerificacao;
                s.Situacao = std::to_string(x.Situacao);
                SalvarXmlNfse(*nota);
            }
        });
    }

    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        // Each missing value ends the method with its own error, so the caller sees one at a time.
        // The login is checked last, once the query itself is complete.
        if (i.Competencia == 0) return void(r.Erros.Adicionar(erros::Competencia));
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.SerieNFSe.empty()) return void(r.Erros.Adicionar(erros::SerieNFSe));
        if (i.NumeroRps == 0) return void(r.Erros.Adicionar(erros::NumeroRps));
        if (i.SerieRps.empty()) return void(r.Erros.Adicionar(erros::SerieRps));
        if (!ConferirLogin(r)) return;
        int a = 0, m = 0, d = 0;
        rtl::DecodeDate(i.Competencia, a, m, d);
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // This "Login" group carries "Versao" as well, so Login() doesn't fit here. The month goes
        // out without a leading zero, March as "3", unlike the two-digit "Mes" of the batch.
        r.ArquivoEnvio = Elemento(
            "SDT_IMPRESSAO_IN",
            Elemento("Login", CampoConam("CodigoUsuario", e.WSUser) + CampoConam("CodigoContribuinte", e.WSSenha) +
                                  Elemento("Versao", "2.00")) +
                Elemento("Nota", CampoConam("Competencia_Mes", std::to_string(m)) +
                                     CampoConam("Competencia_Ano", std::to_string(a)) + CampoConam("RPS_Serie", i.SerieRps) +
                                     CampoConam("RPS_Numero", std::to_string(i.NumeroRps)) +
                                     CampoConam("Nota_Serie", i.SerieNFSe) + CampoConam("Nota_Numero", i.NumeroNFSe)));
    }
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // Only the exact text "true" is success, and messages are read only when it is absent.
            r.Sucesso = TNFSeRClass::Texto(raiz, "Sucesso") == "true";
            if (!r.Sucesso) {
                Mensagens(raiz, r);
                return;
            }
            const auto notas = raiz.Child("Lista_Notas").Children("Nota");
            if (notas.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            // The query names a single note, so the first of the list is taken.
            r.Link = TNFSeRClass::Texto(notas[0], "LinkImpressao");
        });
    }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.SerieNFSe.empty()) return void(r.Erros.Adicionar(erros::SerieNFSe));
        if (i.NumeroRps == 0) return void(r.Erros.Adicionar(erros::NumeroRps));
        if (i.SerieRps.empty()) return void(r.Erros.Adicionar(erros::SerieRps));
        // The value of the note is part of the request, so a zero is refused like an empty text.
        if (i.ValorNFSe.IsZero()) return void(r.Erros.Adicionar(erros::ValorNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        if (!ConferirLogin(r)) return;
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // The amount uses a point here and a comma in the batch: 150 goes out as "150.00", and
        // 0.50 as ".50".
        r.ArquivoEnvio = Elemento(
            "Sdt_cancelanfe",
            Elemento("Login", CampoConam("CodigoUsuario", e.WSUser) + CampoConam("CodigoContribuinte", e.WSSenha)) +
                Elemento("Nota", CampoConam("SerieNota", i.SerieNFSe) + CampoConam("NumeroNota", i.NumeroNFSe) +
                                     CampoConam("SerieRPS", i.SerieRps) + CampoConam("NumeroRps", std::to_string(i.NumeroRps)) +
                                     CampoConam("ValorNota", ValorConam(i.ValorNFSe, '.')) +
                                     CampoConam("MotivoCancelamento", i.MotCancelamento) +
                                     Elemento("PodeCancelarGuia", "S")));
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            // Has to run first, because the test below relies on the errors it collects. It drops
            // the messages of success without a trace, which is why Exito goes through them again.
            Mensagens(raiz, r);
            r.Protocolo = TNFSeRClass::Texto(raiz, "PrtCSerRps");
            // (the service's verdict: its protocol of the cancellation, or
            // its message of success; an answer of neither confirms nothing)
            if (!r.Erros.Empty() || !rtl::Trim(r.Protocolo).empty() || Exito(raiz)) return;
            r.Erros.AdicionarCancelamentoNaoConfirmado(
                "a resposta não traz o protocolo (PrtCSerRps) nem a mensagem de êxito (Message/Id OK ou EXITO)");
        });
    }

private:
    // Reports a missing user or, only when there is a user, a missing password. The result covers
    // the whole error list, so it is also false when an earlier step had already added an error.
    bool ConferirLogin(TNFSeWebserviceResponse& r) const {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        if (e.WSUser.empty())
            r.Erros.Adicionar(SemUsuarioConam);
        else if (e.WSSenha.empty())
            r.Erros.Adicionar(SemSenhaConam);
        return r.Erros.Empty();
    }
    std::string Login() const {
        const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
        // The password is sent in "CodigoContribuinte", despite the name of the field.
        return Elemento("Login", CampoConam("CodigoUsuario", e.WSUser) + CampoConam("CodigoContribuinte", e.WSSenha));
    }
    // Shared by the two queries that differ only in the root element, given in raiz. Without a
    // protocol, or without a login, it adds the error and leaves ArquivoEnvio unset.
    void PedidoProtocolo(TNFSeWebserviceResponse& r, const char* raiz) const {
        if (r.Protocolo.empty()) return void(r.Erros.Adicionar(erros::Protocolo));
        if (!ConferirLogin(r)) return;
        r.ArquivoEnvio = Elemento(raiz, CampoConam("Protocolo", r.Protocolo) + Login());
    }

    // A "Message" of success ("OK" or "EXITO") among the answer's.
    static bool Exito(const xml::TXmlNode& raiz) {
        // Finds the entries the way Mensagens does, under "Messages" or straight under the root;
        // the two searches must stay alike to judge the same entries.
        xml::TXmlNode lista = raiz.Child("Messages");
        if (lista.IsNull()) lista = raiz;
        for (const xml::TXmlNode& m : lista.Children("Message")) {
            const std::string id = TNFSeRClass::Texto(m, "Id");
            if (id == "OK" || id == "EXITO") return true;
        }
        return false;
    }
    // The "Message" entries (of "Messages", or of the root): "OK" and
    // "EXITO" none, "Arquivo Aceito" an alert, any other an error.
    static void Mensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r) {
        xml::TXmlNode lista = raiz.Child("Messages");
        if (lista.IsNull()) lista = raiz;
        for (const xml::TXmlNode& m : lista.Children("Message")) {
            const std::string id = TNFSeRClass::Texto(m, "Id");
            const std::string d = TNFSeRClass::Texto(m, "Description");
            // An answer with "OK" and "Arquivo Aceito" therefore leaves one alert and no error,
            // and an entry with an empty code counts as an error.
            if (id == "OK" || id == "EXITO") continue;
            if (id == "Arquivo Aceito")
                r.Alertas.Adicionar(id, d, "");
            else
                r.Erros.Adicionar(id, d, "");
        }
    }
};

namespace membros {
// The name is registered as text, so renaming the class doesn't change it.
void RegistrarConam() { RegistrarClasseProvedor<TREZoNFSeProviderConam>("TREZoNFSeProviderConam"); }
}  // namespace membros

}  // namespace quarv::nfse
