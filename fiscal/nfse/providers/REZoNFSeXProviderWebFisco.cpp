// WebFisco and the services on its software: the "EnvNfe" writer and
// reader, the provider and the SOAP RPC transport.
#include "fiscal/nfse/providers/REZoNFSeXProviderWebFisco.h"

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXWebservice.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace webfisco {

// Issues, queries and cancels service notes through a SOAP RPC service whose arguments are flat,
// typed elements. To issue, GerarXml writes the whole "EnvNfe" document; for a query or
// cancellation, Pedido composes a shorter request once ConferirCredenciais has passed.
// MontarChamada then chooses the script and sends either one as the body unchanged. Answers report
// their outcome in "okk": the literal "OK" when issuing or querying, but an address when
// cancelling. LerXml reads back both the writer's own document and the notes found in query
// answers. The related services differ in how GetUrlBase finds the script folder.
constexpr std::string_view NsXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view NsXsd = "http://www.w3.org/2001/XMLSchema";
constexpr std::string_view TipoTexto = "xsi:type=\"xsd:string\"";

// The CNPJ and city hall messages belong to this provider; those for user and password are the
// shared ones. ConferirCredenciais reports them in the order listed.
inline constexpr TMensagemErro SemCNPJ{"X130", "O CNPJ da empresa não foi informado: informe o \"CNPJ / CPF\" em Parâmetros › Dados da empresa."};
inline constexpr TMensagemErro SemUsuario = erros::Usuario;
inline constexpr TMensagemErro SemSenha = erros::Senha;
inline constexpr TMensagemErro SemCNPJPrefeitura{"X133", "O \"CNPJ da Prefeitura\" não foi informado: informe-o em Parâmetros › Fiscal › NFS-e."};

// A document's digits as 99.999.999/9999-99 (14 digits) or 999.999.999-99
// (any other count, zeros in front); empty stays empty.
std::string MascaraCpfCnpj(std::string_view valor) {
    // Punctuation already present is removed first, so a masked value passes through with the same
    // result: "12.345.678/0001-90" and "12345678000190" both give "12.345.678/0001-90".
    std::string d = rtl::SomenteNumeros(valor);
    if (d.empty()) return {};
    if (d.size() == 14)
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" +
               d.substr(12, 2);
    // Restores leading zeros lost when the number was kept as a number: "1234567890" becomes
    // "01234567890" and then "012.345.678-90". It also guarantees the length that the substr calls
    // below need, since substr throws when it starts past the end.
    if (d.size() < 11) d.insert(0, 11 - d.size(), '0');
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
}

// The city hall's CNPJ: digits, zeros in front up to 14, masked.
std::string MascaraCnpj(std::string_view valor) {
    std::string d = rtl::SomenteNumeros(valor);
    // The padding also applies to an empty value, which comes out as "00.000.000/0000-00" and not
    // as empty, unlike in MascaraCpfCnpj.
    if (d.size() < 14) d.insert(0, 14 - d.size(), '0');
    return MascaraCpfCnpj(d);
}

// "<nome xsi:type="xsd:string">" + escaped value + "</nome>".
std::string Arg(std::string_view nome, std::string_view valor) {
    // Only the value is escaped; the name goes into the tags as given and must be a valid element
    // name.
    const std::string n(nome);
    return "<" + n + " " + std::string(TipoTexto) + ">" + xml::EscapeText(valor) + "</" + n + ">";
}

// For addresses that still hold "&amp;" as text after the XML has been read: "?a=1&amp;b=2"
// becomes "?a=1&b=2".
std::string SemAmp(std::string texto) { return rtl::StringReplace(texto, "&amp;", "&", rtl::rfReplaceAll); }

}  // namespace webfisco

// ---------------------------------------------------------------------------
// The "EnvNfe" document

bool TNFSeW_WebFisco::GerarXml() {
    using namespace webfisco;
    // The inherited settings come first so that the two number options below prevail: a point as
    // separator, and decimals kept even when they are zero.
    Configuracao();
    FOpcoes.SeparadorDecimal = ".";
    FOpcoes.SuprimirDecimais = false;
    // Alerts and document of an earlier run are dropped, so the same writer can generate again
    // without mixing results.
    FAlertas.clear();
    LimparDocumento();
    const TNFSe& n = *FNFSe;
    const TValores& v = n.Servico.Valores;
    // Decides whether the Simples Nacional fields near the end (iteser1, alqser1, valser1,
    // ssrecbr, ssanexo, ssdtini) carry values or their blank form.
    const bool simples = n.OptanteSimplesNacional == snSim;

    xml::TXmlElementoPtr raiz = CriarElemento("EnvNfe");
    // The arguments are typed with the "xsi" prefix: declared here too, so
    // the document stands alone (the envelope declares it again).
    raiz->DeclararNamespace(NsXsi, "xsi");
    // A shorthand for the element that raiz owns; the lambdas below append to it, so their call
    // order is the order of the elements in the document.
    xml::TXmlElemento& e = *raiz;
    // Every argument is required; a value carries its type, an empty one
    // stays an empty element without it.
    auto texto = [&](std::string_view nome, int max, std::string_view valor, bool original = false) {
        // With original set, the text is neither trimmed nor treated as empty when it is blank.
        // The single blank of ssdtini depends on this: trimmed, it would become an empty element
        // without a type.
        const std::string t = original ? std::string(valor) : rtl::Trim(valor);
        e.Adicionar(AdicionarCampo(original ? fkStrOrig : fkStr, "", nome, 1, max, 1, t, "", true,
                                   t.empty() ? std::string_view() : TipoTexto));
    };
    // Amounts are written even when zero and always carry the type, unlike empty texts.
    auto valor = [&](std::string_view nome, int max, rtl::Currency x) {
        e.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, max, 1, x, "", true, TipoTexto));
    };
    auto aliquota = [&](std::string_view nome, int max, double x) {
        e.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, max, 1, x, "", true, TipoTexto));
    };
    // Writes empty number, date and value elements for a range of invoices; 1 to 6 gives 18
    // elements, f1n to f6v. The invoices are split in two calls because 7 to 12 come at the very
    // end of the document.
    auto faturas = [&](int de, int ate) {
        for (int i = de; i <= ate; ++i) {
            const std::string s = std::to_string(i);
            texto("f" + s + "n", 15, "");
            texto("f" + s + "d", 10, "");
            texto("f" + s + "v", 12, "");
        }
    };

    // The login is part of the document itself, not of a SOAP header, and is written only when
    // Ambiente is 0.
    if (Ambiente == 0) {
        texto("usuario", 6, Usuario);
        texto("pass", 6, Senha);
    }
    // Both documents of this pair go out masked; 18 is the length of a masked CNPJ.
    texto("prf", 18, MascaraCnpj(CNPJPrefeitura));
    texto("usr", 18, MascaraCpfCnpj(n.Prestador.IdentificacaoPrestador.CpfCnpj));
    texto("ctr", 8, n.IdentificacaoRps.Numero);
    const TDadosTomador& t = n.Tomador;
    texto("cnpj", 18, MascaraCpfCnpj(t.IdentificacaoTomador.CpfCnpj));
    texto("cnpjn", 60, t.RazaoSocial);
    texto("ie", 20, t.IdentificacaoTomador.InscricaoEstadual);
    texto("im", 15, t.IdentificacaoTomador.InscricaoMunicipal);
    texto("lgr", 60, t.Endereco.Endereco);
    texto("num", 6, t.Endereco.Numero);
    texto("cpl", 20, t.Endereco.Complemento);
    texto("bai", 40, t.Endereco.Bairro);
    texto("cid", 40, t.Endereco.xMunicipio);
    texto("est", 2, t.Endereco.UF);
    texto("cep", 8, t.Endereco.CEP);
    texto("fon", 12, t.Contato.Telefone);
    texto("mail", 50, t.Contato.Email);
    // Zero stands for a date not given. Without the test it would be formatted as a real day, the
    // starting day of the date type.
    texto("dat", 10, n.DataEmissao == 0 ? std::string() : rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
    faturas(1, 6);

    const TItemServicoCollection& itens = n.Servico.ItemServico;
    // Gives null past the end, so the three fixed slots can be filled without checking the count
    // each time. A note with one item writes item1 with its code, leaves item2 and item3 empty,
    // and gives zero for their rates and values.
    auto item = [&](int i) -> const TItemServicoCollectionItem* { return i < itens.Count() ? &itens[i] : nullptr; };
    for (int i = 0; i < 3; ++i)
        texto("item" + std::to_string(i + 1), 5, item(i) ? item(i)->ItemListaServico : std::string());
    // The slots are grouped by kind, not by item: all codes, then all rates, then all values.
    // Merging these loops would change the order of the elements.
    for (int i = 0; i < 3; ++i) aliquota("aliq" + std::to_string(i + 1), 5, item(i) ? item(i)->Aliquota : 0.0);
    for (int i = 0; i < 3; ++i)
        valor("val" + std::to_string(i + 1), 12, item(i) ? item(i)->ValorUnitario : rtl::Currency());

    // "0000" tells the service that the tax is due in the provider's own city. The comparison is
    // between texts, so the code in the provider's address must be plain digits without blanks to
    // match the number converted here.
    texto("loc", 4,
          n.Prestador.Endereco.CodigoMunicipio == std::to_string(n.Servico.MunicipioIncidencia)
              ? std::string("0000")
              : n.Servico.CodigoMunicipio);
    texto("ret", 3, v.IssRetido == stRetencao ? "SIM" : "NAO");
    // There is one description for the whole note, taken from the first item; LerRps gives it back
    // to the first item and undoes the line break conversion.
    texto("txt", 720, item(0) ? ConverterQuebras(item(0)->Descricao) : std::string());
    valor("val", 12, v.ValorServicos);
    // The taxable value repeats the value of the services; discounts are not deducted from it but
    // sent in their own elements below.
    valor("valtrib", 12, v.ValorServicos);
    valor("iss", 12, v.ValorIss);
    valor("issret", 12, v.ValorIssRetido);
    valor("desci", 12, v.DescontoIncondicionado);
    valor("desco", 12, v.DescontoCondicionado);
    // Bases and rates of the federal taxes are sent as zero; the amounts withheld follow in inss,
    // irrf, csll, pis and cofins.
    for (const char* b : {"binss", "birrf", "bcsll", "bpis", "bcofins"}) valor(b, 12, rtl::Currency());
    for (const char* a : {"ainss", "airrf", "acsll", "apis", "acofins"}) valor(a, 6, rtl::Currency());
    valor("inss", 12, v.ValorInss);
    valor("irrf", 12, v.ValorIr);
    valor("csll", 12, v.ValorCsll);
    valor("pis", 12, v.ValorPis);
    valor("cofins", 12, v.ValorCofins);
    // Completes the eight slots the document has for items. Values reach slots 1 to 3 only, so a
    // fourth item of the note is not written.
    for (int i = 4; i <= 8; ++i) texto("item" + std::to_string(i), 5, "");
    for (int i = 4; i <= 8; ++i) valor("aliq" + std::to_string(i), 5, rtl::Currency());
    for (int i = 4; i <= 8; ++i) valor("val" + std::to_string(i), 5, rtl::Currency());
    // For an optant, slot 1 of these three groups repeats the note's service code, rate and total;
    // slots 2 to 8 stay blank or zero. For any other provider all eight are blank or zero.
    for (int i = 1; i <= 8; ++i) texto("iteser" + std::to_string(i), 5, i == 1 && simples ? n.Servico.ItemListaServico : "");
    for (int i = 1; i <= 8; ++i) aliquota("alqser" + std::to_string(i), 5, i == 1 && simples ? v.Aliquota : 0.0);
    for (int i = 1; i <= 8; ++i)
        valor("valser" + std::to_string(i), 12, i == 1 && simples ? v.ValorServicos : rtl::Currency());
    texto("paisest", 60, "");
    valor("ssrecbr", 12, simples ? n.Prestador.ValorReceitaBruta : rtl::Currency());
    texto("ssanexo", 15, simples ? n.Prestador.Anexo : std::string());
    // Not an optant: one blank (a value, so it carries its type).
    texto("ssdtini", 10,
          simples && n.Prestador.DataInicioAtividade != 0
              ? rtl::FormatDateTime("dd/mm/yyyy", n.Prestador.DataInicioAtividade)
              : std::string(" "),
          true);
    texto("percded", 6, "");
    for (int i = 1; i <= 5; ++i)
        for (const char* s : {"itemsac", "itemsaq", "itemsav", "itemsat"}) texto(s + std::to_string(i), 60, "");
    texto("sslimite", 6, "NAO");
    // Without other discounts the element is left empty and untyped, not written as a typed zero
    // like the other amounts.
    if (v.OutrosDescontos > 0)
        valor("descoutros", 12, v.OutrosDescontos);
    else
        texto("descoutros", 12, "");
    faturas(7, 12);
    // Hands the tree over, so it has to stay after the last element is added: raiz is empty from
    // here on.
    DefinirDocumento(std::move(raiz));
    return true;
}

// ---------------------------------------------------------------------------
// Reading an "EnvNfe" RPS or an NFS-e of a query answer

bool TNFSeR_WebFisco::LerXml() {
    const xml::TXmlDocument d = AbrirDocumento();
    const xml::TXmlNode raiz = d.Root();
    // The writer's own "EnvNfe" is an RPS although its name holds "Nfe"; a
    // query answer's note is told by its number element.
    const bool nfse = raiz.LocalName() != "EnvNfe" &&
                      (!raiz.Child("nfenumero").IsNull() || Arquivo.find("Nfe") != std::string::npos);
    // The kind is recorded in the reader and in the note before the fields are read, so both agree
    // on which layout was used.
    tpXML = nfse ? txmlNFSe : txmlRPS;
    FNFSe->tpXML = tpXML;
    if (nfse)
        LerNFSe(raiz);
    else
        LerRps(raiz);
    return true;
}

void TNFSeR_WebFisco::LerNFSe(const xml::TXmlNode& raiz) {
    TNFSe& n = *FNFSe;
    n.Numero = Texto(raiz, "nfenumero");
    // Slashes become dashes and the hour is joined with "T": "a/b/c" and "10:20" give
    // "a-b-cT10:20". Without an hour the date is converted alone, as a trailing "T" would not be a
    // valid time.
    const std::string data = rtl::StringReplace(Texto(raiz, "nfedata"), "/", "-", rtl::rfReplaceAll);
    const std::string hora = Texto(raiz, "nfehora");
    n.DataEmissao = TextoParaDataHora(hora.empty() ? data : data + "T" + hora);
    n.CodigoVerificacao = Texto(raiz, "nfeautenticacao");
    // "SIM" in any letter case marks the note as cancelled; every other text, and a missing
    // element, counts as normal.
    n.SituacaoNfse = rtl::UpperCase(Texto(raiz, "nfestatus")) == "SIM" ? snCancelado : snNormal;
    n.InfID.ID = Texto(raiz, "nfecontrole");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(raiz, "emitentecnpj");
    n.IdentificacaoRps.Numero = Texto(raiz, "nfenumerorps");
    n.Link = webfisco::SemAmp(Texto(raiz, "nfelink"));
    n.MotivoCancelamento = Texto(raiz, "nfeobservacoes");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(raiz, "destinatariorsocial");
    t.IdentificacaoTomador.CpfCnpj = Texto(raiz, "destinatariocnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(raiz, "destinatarioinscest");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(raiz, "destinatarioinscmun");
    t.Endereco.Endereco = Texto(raiz, "destinatarioendereco");
    t.Endereco.Numero = Texto(raiz, "destinatarionumero");
    t.Endereco.Complemento = Texto(raiz, "destinatariocomplemento");
    t.Endereco.Bairro = Texto(raiz, "destinatariobairro");
    t.Endereco.xMunicipio = Texto(raiz, "destinatariocidade");
    t.Endereco.UF = Texto(raiz, "destinatarioestado");
    t.Endereco.CEP = Texto(raiz, "destinatariocep");
    // Installments are numbered from 1 without a fixed limit, and the first missing or empty
    // number ends the loop. With 1, 2 and 4 present, only 1 and 2 are read.
    for (int i = 1;; ++i) {
        const std::string s = std::to_string(i);
        const std::string numero = Texto(raiz, "nfenumfatura" + s);
        if (numero.empty()) break;
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Parcela = numero;
        p.DataVencimento = Data(raiz, "nfedatfatura" + s);
        p.Valor = Moeda(raiz, "nfevalfatura" + s);
    }
    TValores& v = n.Servico.Valores;
    v.ValorServicos = Moeda(raiz, "nfevalor");
    v.ValorLiquidoNfse = v.ValorServicos;
    v.ValorIss = Moeda(raiz, "nfevaliss");
    v.ValorIssRetido = Moeda(raiz, "nfevalissretido");
    v.DescontoIncondicionado = Moeda(raiz, "nfevaldescincondicional");
    v.DescontoCondicionado = Moeda(raiz, "nfevaldescoutros");
    v.AliquotaPis = Decimal(raiz, "nfealiqpis");
    v.ValorPis = Moeda(raiz, "nfevalpis");
    v.AliquotaCofins = Decimal(raiz, "nfealiqcofins");
    v.ValorCofins = Moeda(raiz, "nfevalcofins");
    v.AliquotaCsll = Decimal(raiz, "nfealiqcsll");
    v.ValorCsll = Moeda(raiz, "nfevalcsll");
    v.AliquotaInss = Decimal(raiz, "nfealiqinss");
    v.ValorInss = Moeda(raiz, "nfevalinss");
    v.AliquotaIr = Decimal(raiz, "nfealiqirrf");
    v.ValorIr = Moeda(raiz, "nfevalirrf");
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // Only the discounts are taken off: 100.00 with discounts of 5.00 and 10.00 gives 85.00,
    // whatever was withheld in federal taxes.
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    for (int i = 1;; ++i) {
        const std::string s = std::to_string(i);
        const std::string codigo = Texto(raiz, "nfeitemserv" + s);
        // The code decides whether a slot exists; a slot with a rate and value but no code ends
        // the list.
        if (codigo.empty()) break;
        TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
        item.ItemListaServico = codigo;
        item.Aliquota = Decimal(raiz, "nfealiqserv" + s);
        item.ValorUnitario = Moeda(raiz, "nfevalserv" + s);
        // No quantity is read from the answer, so each service counts as one unit and its total
        // equals its unit value.
        item.Quantidade = 1;
        item.ValorTotal = item.ValorUnitario;
        // The answer has one description for all services. It is kept with the first, so with no
        // service code in slot 1 it is not stored.
        if (i == 1) item.Descricao = RestaurarQuebras(Texto(raiz, "nfedescricaoservicos"));
    }
}

// Counterpart of GerarXml: the element names here must follow those written there. Login and city
// hall are not read back, as they come from the configuration.
void TNFSeR_WebFisco::LerRps(const xml::TXmlNode& raiz) {
    TNFSe& n = *FNFSe;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(raiz, "usr");
    n.Prestador.ValorReceitaBruta = Moeda(raiz, "ssrecbr");
    // fkDatBR corresponds to the day/month/year format in which the writer puts this date and
    // "dat".
    n.Prestador.DataInicioAtividade = DataPorTipo(raiz, "ssdtini", fkDatBR);
    n.IdentificacaoRps.Numero = Texto(raiz, "ctr");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(raiz, "cnpjn");
    t.IdentificacaoTomador.CpfCnpj = Texto(raiz, "cnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(raiz, "ie");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(raiz, "im");
    t.Endereco.Endereco = Texto(raiz, "lgr");
    t.Endereco.Numero = Texto(raiz, "num");
    t.Endereco.Complemento = Texto(raiz, "cpl");
    t.Endereco.Bairro = Texto(raiz, "bai");
    t.Endereco.xMunicipio = Texto(raiz, "cid");
    t.Endereco.UF = Texto(raiz, "est");
    t.Endereco.CEP = Texto(raiz, "cep");
    t.Contato.Telefone = Texto(raiz, "fon");
    t.Contato.Email = Texto(raiz, "mail");
    n.DataEmissao = DataPorTipo(raiz, "dat", fkDatBR);
    n.Servico.CodigoMunicipio = Texto(raiz, "loc");
    // The writer fills iteser1 and alqser1 for optants only, so for others the note's own service
    // code is empty and its rate zero; the item list below still has its codes.
    n.Servico.ItemListaServico = Texto(raiz, "iteser1");
    TValores& v = n.Servico.Valores;
    v.IssRetido = Texto(raiz, "ret") == "SIM" ? stRetencao : stNormal;
    v.ValorServicos = Moeda(raiz, "val");
    v.ValorIss = Moeda(raiz, "iss");
    v.ValorIssRetido = Moeda(raiz, "issret");
    v.DescontoIncondicionado = Moeda(raiz, "desci");
    v.DescontoCondicionado = Moeda(raiz, "desco");
    v.ValorInss = Moeda(raiz, "inss");
    v.ValorPis = Moeda(raiz, "pis");
    v.ValorCofins = Moeda(raiz, "cofins");
    v.Aliquota = Decimal(raiz, "alqser1");
    for (int i = 1;; ++i) {
        const std::string s = std::to_string(i);
        const std::string codigo = Texto(raiz, "item" + s);
        // The writer always puts out all eight slots, empty ones included, so it is the empty code
        // that ends the loop: two items stop it at item3.
        if (codigo.empty()) break;
        TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
        item.ItemListaServico = codigo;
        item.Aliquota = Decimal(raiz, "aliq" + s);
        item.ValorUnitario = Moeda(raiz, "val" + s);
        if (i == 1) item.Descricao = RestaurarQuebras(Texto(raiz, "txt"));
    }
}

// ---------------------------------------------------------------------------
// The transport

std::string TREZoNFSeXWebserviceWebFisco::UrlBasePadrao(std::string_view portaHttps) const {
    const TGeralConfNFSe& g = Configuracoes().Geral();
    // An address set under UrlBase in the provider's section comes first; only without it is one
    // derived from the call.
    std::string base = rtl::Trim(g.PIniParams().ReadString(g.xProvedor(), "UrlBase"));
    if (base.empty()) {
        // The call's scheme and host.
        std::string host = HostDaUrl(URL);
        const bool https = rtl::StartsText("https://", URL);
        if (!portaHttps.empty() && https && host.find(':') == std::string::npos) host += ":" + std::string(portaHttps);
        base = (https ? "https://" : "http://") + host + "/issqn/wservice/";
    }
    // MontarChamada appends the script name directly, so the base has to end with a slash, also
    // when it was configured without one.
    if (!rtl::EndsStr("/", base)) base += "/";
    return base;
}

std::string TREZoNFSeXWebserviceWebFisco::GetUrlBase() { return UrlBasePadrao(); }
std::string TREZoNFSeXWebserviceSam::GetUrlBase() { return UrlBasePadrao(); }
std::string TREZoNFSeXWebserviceFacundo::GetUrlBase() { return UrlBasePadrao(); }
// Asks for the https port to be spelled out in the action. 443 is the default one, so this changes
// the text of the action and not the server meant.
std::string TREZoNFSeXWebserviceFGMaiss::GetUrlBase() { return UrlBasePadrao("443"); }
std::string TREZoNFSeXWebservicePriMax::GetUrlBase() {
    // The city's SOAP action, when given, is used exactly as configured; no slash is added on this
    // path, so the value has to end with one.
    std::string base = rtl::Trim(SoapActionCidade());
    return base.empty() ? UrlBasePadrao() : base;
}

// Maps each service to its PHP script and the operation after the slash. The header parameter is
// unnamed because this service has none, and a service without a script returns false with chamada
// untouched.
bool TREZoNFSeXWebserviceWebFisco::MontarChamada(TServicoNFSe servico, const std::string&,
                                                 const std::string& mensagem, TChamadaSoap& chamada) {
    std::string script;
    switch (servico) {
        case svGerarNFSe:
            // Only issuing has a separate test script; queries and cancellation use the same one
            // in both environments.
            script = Configuracoes().WebServices().AmbienteCodigo() == 1 ? "wsnfeenvia.php/EnvNfe"
                                                                         : "wsnfe_teste_homologacao.php/EnvNfe";
            break;
        // Both queries share a script; the "tipo" argument written by Pedido tells the service
        // which kind of number it receives.
        case svConsultarNFSeRps:
        case svConsultarNFSe: script = "wsnfeconsultaxml.php/ConsultaNfe"; break;
        case svCancelarNFSe: script = "wsnfecancela.php/CancelaNfe"; break;
        default: return false;
    }
    chamada.Acao = GetUrlBase() + script;
    chamada.Corpo = mensagem;
    chamada.Respostas = {"return", "item"};
    // The body uses "xsi:type" with "xsd:string" values, so both prefixes must be declared on the
    // envelope; requests made by Pedido do not declare them themselves.
    chamada.NameSpaces = {DeclaracaoNS("xsi", webfisco::NsXsi), DeclaracaoNS("xsd", webfisco::NsXsd)};
    return true;
}

// ---------------------------------------------------------------------------
// The provider

void TREZoNFSeProviderWebFisco::Configuracao() {
    TREZoNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    // Notes are issued one per request, which matches EnviarUnitario below and the single issuing
    // case in MontarChamada.
    g.ModoEnvio = mdGerarNFSe;
    g.UseCertificateHTTP = false;
    g.DetalharServico = true;
    g.Autenticacao.RequerLogin = true;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    // These four correspond to the cases MontarChamada handles; offering another service needs a
    // script there too.
    s.EnviarUnitario = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = true;
    SetXmlNameSpace("");
    // The documents have no namespace and are not checked against a schema, so the request
    // builders below make their own checks for required data.
    FConfigSchemas.Validar = false;
}

// Reports only the first missing item, so the user fixes one at a time. The result looks at the
// whole error list: an error already in r also gives false, even when the four values are filled.
bool TREZoNFSeProviderWebFisco::ConferirCredenciais(TNFSeWebserviceResponse& r) {
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    if (g.Emitente.CNPJ.empty())
        r.Erros.Adicionar(webfisco::SemCNPJ);
    else if (g.Emitente.WSUser.empty())
        r.Erros.Adicionar(webfisco::SemUsuario);
    else if (g.Emitente.WSSenha.empty())
        r.Erros.Adicionar(webfisco::SemSenha);
    else if (g.CNPJPrefeitura.empty())
        r.Erros.Adicionar(webfisco::SemCNPJPrefeitura);
    return r.Erros.Empty();
}

// Composes the arguments shared by queries and cancellation, in fixed order. resto is inserted
// without escaping, so it must already be finished XML, such as the result of Arg. For RPS 15, ctr
// is "15" and tipo is "2".
std::string TREZoNFSeProviderWebFisco::Pedido(std::string_view raiz, std::string_view ctr, std::string_view tipo,
                                              const std::string& resto) {
    using webfisco::Arg;
    const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
    const std::string r(raiz);
    return "<" + r + ">" + Arg("usuario", rtl::Trim(g.Emitente.WSUser)) + Arg("pass", rtl::Trim(g.Emitente.WSSenha)) +
           Arg("prf", g.CNPJPrefeitura) + Arg("usr", rtl::Trim(g.Emitente.CNPJ)) + Arg("ctr", ctr) +
           Arg("tipo", tipo) + resto + "</" + r + ">";
}

void TREZoNFSeProviderWebFisco::MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    if (r.NumeroRps.empty()) {
        r.Erros.Adicionar(erros::NumeroRps);
        return;
    }
    // ArquivoEnvio stays unfilled when a value is missing, and the errors in r say why.
    if (!ConferirCredenciais(r)) return;
    r.ArquivoEnvio = Pedido("ConsultaNfe", r.NumeroRps, "2");
}

void TREZoNFSeProviderWebFisco::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
    if (numero.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    if (!ConferirCredenciais(r)) return;
    // Set explicitly because MontarChamada accepts svConsultarNFSe and refuses the more specific
    // query services.
    r.Metodo = svConsultarNFSe;
    r.ArquivoEnvio = Pedido("ConsultaNfe", numero, "1");
}

void TREZoNFSeProviderWebFisco::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    const TInfCancelamento& i = *r.InfCancelamento;
    // Either number is enough; an RPS number of 0 means not given.
    if (i.NumeroNFSe.empty() && i.NumeroRps == 0) {
        r.Erros.Adicionar(erros::NumeroNFSeOuRps);
        return;
    }
    if (i.MotCancelamento.empty()) {
        r.Erros.Adicionar(erros::MotCancelamento);
        return;
    }
    if (!ConferirCredenciais(r)) return;
    // The RPS number wins when both are filled: RPS 12 and note "340" send ctr "12" with tipo "2",
    // and the note number is not sent.
    const bool porRps = i.NumeroRps != 0;
    r.ArquivoEnvio = Pedido("CancelaNfe", porRps ? std::to_string(i.NumeroRps) : i.NumeroNFSe, porRps ? "2" : "1",
                            webfisco::Arg("obs", i.MotCancelamento));
}

// Accepts messages with Codigo and Descricao children as well as plain text. The callers here pass
// "okk" as the message element, so <okk>texto</okk> becomes an error with an empty code and
// "texto" as its description.
void TREZoNFSeProviderWebFisco::LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                                                  std::string_view elementoMensagem, std::string_view elementoLista) {
    xml::TXmlNode lista = elementoLista.empty() ? xml::TXmlNode() : raiz.Child(elementoLista);
    // Without a list name, or when that element is absent, the messages are looked for directly
    // under the root.
    if (lista.IsNull()) lista = raiz;
    for (const xml::TXmlNode& m : lista.Children(elementoMensagem)) {
        std::string descricao = TNFSeRClass::Texto(m, "Descricao");
        if (descricao.empty()) descricao = rtl::Trim(m.Text());
        resposta.Erros.Adicionar(TNFSeRClass::Texto(m, "Codigo"), descricao);
    }
}

void TREZoNFSeProviderWebFisco::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        r.Situacao = TNFSeRClass::Texto(raiz, "okk");
        const bool ok = r.Situacao == "OK";
        // Anything but the exact "OK" is taken as the service's refusal. An answer without "okk"
        // adds no message here, yet still does not count as success.
        if (!ok) LerListaMensagens(raiz, r, "okk", "");
        DefinirSucessoProprio(ok && r.Erros.Empty());
    });
}

// Does the work of both queries. The two references are the caller's own fields, because each
// response type has its own; the RPS number asked for is replaced by the one in the answer.
void TREZoNFSeProviderWebFisco::LerConsulta(TNFSeWebserviceResponse& r, std::string& numeroRps,
                                            std::string& codigoVerificacao) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        using T = TNFSeRClass;
        r.Situacao = T::Texto(raiz, "okk");
        numeroRps = T::Texto(raiz, "nfenumerorps");
        r.NumeroNota = T::Texto(raiz, "nfenumero");
        r.Data = T::Data(raiz, "nfedata");
        const std::string hora = T::Texto(raiz, "nfehora");
        // Day zero of the date type is used to read the hour alone: "06:00:00" gives 0.25, which
        // added to the date makes six in the morning of that day.
        if (!hora.empty()) r.Data += T::TextoParaDataHora("1899-12-30T" + hora);
        codigoVerificacao = T::Texto(raiz, "nfeautenticacao");
        r.Link = webfisco::SemAmp(T::Texto(raiz, "nfelink"));
        if (rtl::UpperCase(T::Texto(raiz, "nfestatus")) == "SIM") r.DescSituacao = "NFSe Cancelada";
        const bool ok = r.Situacao == "OK";
        if (!ok) LerListaMensagens(raiz, r, "okk", "");
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        TNotaFiscal* nota = notas.FindByRps(numeroRps);
        // The RPS number is tried first, since a note sent from here has it before it gets a note
        // number. nota may still be null afterwards.
        if (!nota) nota = notas.FindByNFSe(r.NumeroNota);
        // The result replaces nota and is dereferenced on the next line, so CarregarXmlNfse has to
        // return a note even when none was found above.
        nota = CarregarXmlNfse(nota, raiz);
        SalvarXmlNfse(*nota);
        DefinirSucessoProprio(ok && r.Erros.Empty());
    });
}

void TREZoNFSeProviderWebFisco::LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
    LerConsulta(r, r.NumeroRps, r.CodigoVerificacao);
}

void TREZoNFSeProviderWebFisco::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    LerConsulta(r, r.NumeroRps, r.CodigoVerificacao);
}

void TREZoNFSeProviderWebFisco::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        TRetCancelamento& c = *r.RetCancelamento;
        c.Resposta = TNFSeRClass::Texto(raiz, "okk");
        c.Link = webfisco::SemAmp(c.Resposta);
        // Success is judged by whether "okk" holds an address, recognised by how it begins. Even
        // the text "OK" would count as not confirmed here, unlike in the other answers.
        const bool ok = rtl::StartsStr("https", c.Link) || rtl::StartsStr("http:", c.Link) ||
                        rtl::StartsStr("www.", c.Link);
        c.Sucesso = ok ? "SIM" : "NÃO";
        // Until here Link holds whatever text came back; it is emptied so that a refusal is not
        // offered as an address.
        if (!ok) c.Link.clear();
        // (what the service gives in place of the cancelled note's address
        // is its refusal: the user is told it, and the note stays)
        if (!ok && r.Erros.Empty())
            r.Erros.AdicionarCancelamentoNaoConfirmado(
                rtl::Trim(c.Resposta).empty()
                    ? std::string("a resposta não traz o endereço da NFS-e cancelada (okk)")
                    : "a resposta traz \"" + std::string(rtl::Trim(c.Resposta)) + "\" em okk, não o endereço da NFS-e cancelada");
        DefinirSucessoProprio(ok);
    });
}

namespace membros {
// Registers the provider and the four services on the same software, each under its own class
// name, so that any of them can be created by name.
void RegistrarWebFisco() {
    RegistrarClasseProvedor<TREZoNFSeProviderWebFisco>("TREZoNFSeProviderWebFisco");
    RegistrarClasseProvedor<TREZoNFSeProviderSam>("TREZoNFSeProviderSam");
    RegistrarClasseProvedor<TREZoNFSeProviderPriMax>("TREZoNFSeProviderPriMax");
    RegistrarClasseProvedor<TREZoNFSeProviderFGMaiss>("TREZoNFSeProviderFGMaiss");
    RegistrarClasseProvedor<TREZoNFSeProviderFacundo>("TREZoNFSeProviderFacundo");
}
}  // namespace membros

}  // namespace quarv::nfse
