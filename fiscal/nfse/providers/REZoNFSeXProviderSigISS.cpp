// SigISS: the "GerarNota" writers, the reader of its RPS, notes and
// mirrors, the provider of its three versions and the SOAP RPC transport.
#include "fiscal/nfse/providers/REZoNFSeXProviderSigISS.h"

#include <algorithm>
#include <optional>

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

namespace sigiss {

// Numbers may come punctuated, as "12.345-6"; the fields that go through here are sent with the
// digits alone, "123456".
std::string Digitos(std::string_view s) { return rtl::SomenteNumeros(s); }

// "<nome>" + escaped value + "</nome>".
std::string Tag(std::string_view nome, std::string_view valor) {
    // The name goes in as given, so callers pass fixed element names; the value is the part that
    // gets escaped. An empty value still yields the element, with nothing between its tags.
    const std::string n(nome);
    return "<" + n + ">" + xml::EscapeText(valor) + "</" + n + ">";
}

// The namespace of version 1.03: the city's SoapAction, else one on the
// service's host.
std::string NameSpace103(const std::string& soapAction, const std::string& url) {
    const std::string s = rtl::Trim(soapAction);
    return s.empty() ? "http://" + HostDaUrl(url) + "/ws/v1_03" : s;
}

// Number of the month a word starts with, 1 to 12, or 0 when it starts with none. The match is
// case-sensitive against capitals, so the caller converts the word first.
int Mes(const std::string& palavra) {
    // One row for the English names and one for the Portuguese ones. Names shared by both, such as
    // "MAR", stand in the same column, so the order of the rows does not change the result.
    static const char* const Nomes[][12] = {
        {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
        {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"}};
    if (palavra.size() < 3) return 0;
    // Three letters are enough for short and full names alike: "SEP", "SET" and "SETEMBRO" all
    // give 9. A weekday such as "TUE" matches nothing and gives 0.
    const std::string p = palavra.substr(0, 3);
    for (const auto& lingua : Nomes)
        for (int i = 0; i < 12; ++i)
            if (p == lingua[i]) return i + 1;
    return 0;
}

// Tells whether a word is a time zone: one of the listed names, or a sign followed by four digits,
// such as "-0300". The reader drops such words, so the time stays as written and is not shifted to
// another zone.
bool Zona(const std::string& p) {
    static const char* const Zonas[] = {"UT", "UTC", "GMT", "Z", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT",
                                        "BRT", "BRST"};
    for (const char* z : Zonas)
        if (p == z) return true;
    return p.size() == 5 && (p[0] == '+' || p[0] == '-') && rtl::IsDigits(p.substr(1));
}

}  // namespace sigiss

namespace {

// (completa: the text gave its day, month and year)
rtl::TDateTime LerDataInternet(std::string_view texto, bool& completa) {
    // Reads a date in three ways, in this order: year first with hyphens, day first with slashes,
    // and last as loose words in which the parts are recognised by their shape. The first two
    // return the date alone, without a time; the third takes a time as well.
    const std::string t = rtl::Trim(texto);
    // Text that is no number becomes -1, which no date accepts, so the attempt fails and the next
    // form is tried. The length test before each use keeps the positions inside the string.
    auto numeros = [&](size_t a, size_t n) { return rtl::StrToIntDef(t.substr(a, n), -1); };
    rtl::TDateTime d = 0;
    // True from the start because the two numeric forms return early, and when they succeed they
    // have given day, month and year. The word form sets it again below.
    completa = true;
    // The numeric forms read as what they say.
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-' &&
        rtl::TryEncodeDate(numeros(0, 4), numeros(5, 2), numeros(8, 2), d))
        return d;
    // Day before month: "05/03/2024" is 5 March. If the parts make no date, the text goes on to
    // the word form instead of being refused.
    if (t.size() >= 10 && t[2] == '/' && t[5] == '/' &&
        rtl::TryEncodeDate(numeros(6, 4), numeros(3, 2), numeros(0, 2), d))
        return d;
    std::string s;
    // Commas and inner hyphens become spaces, so "05-Mar-2024" splits into "05", "Mar" and "2024".
    // A hyphen at the start or after a space is kept, since it is the sign of a zone: "-0300"
    // without it would be digits and could be taken for the year.
    for (size_t i = 0; i < t.size(); ++i)
        s += (t[i] == '-' && i > 0 && t[i - 1] != ' ') ? ' ' : (t[i] == ',' ? ' ' : t[i]);
    int dia = 0, mes = 0, ano = 0, h = 0, m = 0, seg = 0;
    // Example: "Tue, 05 Mar 2024 10:20:30 -0300". "TUE" is no month and leaves mes at 0, "05" is
    // the day, "MAR" the month, "2024" the year, the word with colons the time, and the zone is
    // skipped.
    for (const std::string& bruta : rtl::SplitString(s, " ")) {
        const std::string p = rtl::UpperCase(rtl::Trim(bruta));
        if (p.empty() || sigiss::Zona(p)) continue;
        // Two colons guarantee the three parts read below. A word with a single colon, such as
        // "10:20", is not taken as a time.
        if (std::count(p.begin(), p.end(), ':') == 2) {
            const std::vector<std::string> partes = rtl::SplitString(p, ":");
            h = rtl::StrToIntDef(partes[0], 0);
            m = rtl::StrToIntDef(partes[1], 0);
            seg = rtl::StrToIntDef(partes[2], 0);
            continue;
        }
        if (rtl::IsDigits(p)) {
            const int n = rtl::StrToIntDef(p, 0);
            // The first number from 1 to 31 is the day. A later number is the year only once a
            // month name has been seen or when it is above 12, so in "5 3 2024" the 3 is passed
            // over and not taken for a year.
            if (n >= 1 && n <= 31 && dia == 0)
                dia = n;
            else if (n > 0 && ano == 0 && (mes != 0 || n > 12))
                ano = n < 32 ? n + 2000 : n < 1000 ? n + 1900 : n;
            continue;
        }
        // The first month found is kept; later words cannot replace it.
        if (mes == 0) mes = sigiss::Mes(p);
    }
    // Must be worked out before the defaults below fill the gaps, after which a missing part could
    // no longer be told from one that was read.
    completa = dia != 0 && mes != 0 && ano != 0;
    // Missing parts get defaults, so empty text gives 1 January 1980 and not 0. A caller that must
    // tell this from a date really present needs completa.
    if (dia == 0) dia = 1;
    if (mes == 0) mes = 1;
    if (ano == 0) ano = 1980;
    // A day past the end of its month is brought back to the last one: 31 February 2024 becomes
    // the 29th. It has to follow the defaults, because the length of the month depends on the
    // year.
    dia = std::min(dia, rtl::DaysInAMonth(ano, mes));
    if (!rtl::TryEncodeDate(ano, mes, dia, d)) return 0;
    // A time out of range is left out and the date is returned without it.
    if (h < 24 && m < 60 && seg < 60) d += rtl::EncodeTime(h, m, seg, 0);
    return d;
}

}  // namespace

// For callers content with a defaulted date: a text with only "Mar 2024" gives 1 March 2024 here,
// without any sign that the day was missing.
rtl::TDateTime LerDataInternet(std::string_view texto) {
    bool completa = false;
    return LerDataInternet(texto, completa);
}

// Both tests are needed: the date can be built from defaults with parts missing, and all parts can
// be present while no date can be encoded from them, which gives 0.
bool DataInternetCompleta(std::string_view texto) {
    bool completa = false;
    return LerDataInternet(texto, completa) != 0 && completa;
}

// ---------------------------------------------------------------------------
// The "GerarNota" document

xml::TXmlElemento& TNFSeW_SigISS::Iniciar() {
    // Common start of both writers. It resets the state left by an earlier document, gives the
    // note its identifier and creates the root, then returns the "DescricaoRps" element for the
    // caller to fill. That element belongs to FRaiz, so the caller fills it first and passes FRaiz
    // to DefinirDocumento last.
    Configuracao();
    // Set after Configuracao, so these two stand whatever it chose, and before the first field is
    // added, since they govern how amounts are written.
    FOpcoes.SeparadorDecimal = ",";
    FOpcoes.SuprimirDecimais = false;
    FAlertas.clear();
    LimparDocumento();
    TNFSe& n = *FNFSe;
    // Fifteen zeros go in front so that the cut below always has enough characters. Number "123"
    // with series "A1" gives "0000000000123A1"; a number and series longer than 15 together keep
    // their last 15 characters.
    const std::string id = std::string(15, '0') + sigiss::Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    n.InfID.ID = id.substr(id.size() - 15);
    FRaiz = CriarElemento("GerarNota");
    // The namespace comes from the provider's settings for the RPS; when it is empty the root is
    // written without a declaration.
    const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
    if (!ns.empty()) FRaiz->DeclararNamespace(ns);
    return FRaiz->AdicionarFilho("DescricaoRps");
}

// Shortcut for text fields with a minimum size of 1 and no group identifier. In the calls below,
// max is the largest size and ocorrencia is 1 for a required field and 0 for an optional one.
xml::TXmlElementoPtr TNFSeW_SigISS::Texto(std::string_view nome, int max, int ocorrencia, std::string_view valor,
                                          std::string_view rotulo) {
    return AdicionarCampo(fkStr, "", nome, 1, max, ocorrencia, valor, rotulo);
}

// Two overloads, for double and for Currency, so that rates and amounts each reach AdicionarCampo
// in their own type, without a conversion between them on the way.
xml::TXmlElementoPtr TNFSeW_SigISS::Decimal(TTipoCampoNFSe tipo, std::string_view nome, int ocorrencia, double valor) {
    return AdicionarCampo(tipo, "", nome, 1, 15, ocorrencia, valor);
}
xml::TXmlElementoPtr TNFSeW_SigISS::Decimal(TTipoCampoNFSe tipo, std::string_view nome, int ocorrencia,
                                            rtl::Currency valor) {
    return AdicionarCampo(tipo, "", nome, 1, 15, ocorrencia, valor);
}

// Adds the customer's fields to e in the order in which they stand in the document. With fantasia
// the trade name is added too: the writer of the earlier layout asks for it, the one of version
// 1.03 does not.
void TNFSeW_SigISS::GerarTomador(xml::TXmlElemento& e, bool fantasia) {
    const TNFSe& n = *FNFSe;
    const TDadosTomador& t = n.Tomador;
    e.Adicionar(Texto("tomador_tipo", 1, 1, FProvedor->TipoPessoaNFSeToStr(t.IdentificacaoTomador.Tipo)));
    e.Adicionar(Texto("tomador_cnpj", 15, 1, sigiss::Digitos(t.IdentificacaoTomador.CpfCnpj)));
    e.Adicionar(Texto("tomador_email", 100, 0, t.Contato.Email));
    e.Adicionar(Texto("tomador_ie", 15, 0, t.IdentificacaoTomador.InscricaoEstadual));
    e.Adicionar(Texto("tomador_im", 15, 0, t.IdentificacaoTomador.InscricaoMunicipal));
    e.Adicionar(Texto("tomador_razao", 100, 1, t.RazaoSocial));
    if (fantasia) e.Adicionar(Texto("tomador_fantasia", 100, 1, t.NomeFantasia));
    e.Adicionar(Texto("tomador_endereco", 100, 1, t.Endereco.Endereco));
    e.Adicionar(Texto("tomador_numero", 100, 1, t.Endereco.Numero));
    e.Adicionar(Texto("tomador_complemento", 50, 0, t.Endereco.Complemento));
    e.Adicionar(Texto("tomador_bairro", 100, 1, t.Endereco.Bairro));
    e.Adicionar(Texto("tomador_CEP", 8, 1, sigiss::Digitos(t.Endereco.CEP)));
    e.Adicionar(Texto("tomador_cod_cidade", 7, 1, sigiss::Digitos(t.Endereco.CodigoMunicipio)));
    e.Adicionar(Texto("tomador_fone", 15, 0, t.Contato.Telefone));
    // Extension and fax are given as empty optional fields: no value from the note is used for
    // them.
    e.Adicionar(Texto("tomador_ramal", 15, 0, ""));
    e.Adicionar(Texto("tomador_fax", 15, 0, ""));
}

// Writes the RPS date as three optional fields whose names are prefixo + part + sufixo. With
// "rps_" and "" they are rps_dia, rps_mes and rps_ano; with "" and "_prest_servico" the first is
// dia_prest_servico.
void TNFSeW_SigISS::GerarDataPrestacao(xml::TXmlElemento& e, std::string_view prefixo, std::string_view sufixo) {
    // A date of 0 means that none was given, and the three parts are then passed as empty text.
    // Otherwise 5 March 2024 gives "05", "03" and "2024"; in these masks "mm" is the month.
    const rtl::TDateTime d = FNFSe->DataEmissaoRps;
    auto parte = [&](std::string_view nome, std::string_view mascara, int max) {
        e.Adicionar(Texto(std::string(prefixo) + std::string(nome) + std::string(sufixo), max, 0,
                          d == 0 ? std::string() : rtl::FormatDateTime(mascara, d)));
    };
    parte("dia", "dd", 2);
    parte("mes", "mm", 2);
    parte("ano", "yyyy", 4);
}

// Number, series, kind and date of the RPS go together: a caller that skips this method leaves out
// all four.
void TNFSeW_SigISS::GerarRps(xml::TXmlElemento& e) {
    const TNFSe& n = *FNFSe;
    e.Adicionar(Texto("rps_num", 15, 0, sigiss::Digitos(n.IdentificacaoRps.Numero)));
    e.Adicionar(Texto("rps_serie", 3, 0, n.IdentificacaoRps.Serie));
    e.Adicionar(Texto("rps_tipo", 1, 0, FProvedor->TipoRpsToStr(n.IdentificacaoRps.Tipo)));
    GerarDataPrestacao(e, "rps_", "");
}

bool TNFSeW_SigISS::GerarXml() {
    xml::TXmlElemento& e = Iniciar();
    const TNFSe& n = *FNFSe;
    const TValores& v = n.Servico.Valores;
    const TIdentificacao& p = n.Prestador.IdentificacaoPrestador;
    e.Adicionar(Texto("ccm", 15, 0, sigiss::Digitos(p.InscricaoMunicipal)));
    e.Adicionar(Texto("cnpj", 14, 1, sigiss::Digitos(p.CpfCnpj)));
    e.Adicionar(AdicionarCampo(fkStrOrig, "", "senha", 1, 10, 1, Senha, "Senha"));
    e.Adicionar(Texto("crc", 10, 1, n.Prestador.crc));
    e.Adicionar(Texto("crc_estado", 2, 1, n.Prestador.crc_estado));
    e.Adicionar(Decimal(fkDe4, "aliquota_simples", 0, v.AliquotaSN));
    e.Adicionar(AdicionarCampo(fkInt, "", "id_sis_legado", 1, 15, 0, n.id_sis_legado));
    e.Adicionar(Texto("servico", 15, 1, sigiss::Digitos(n.Servico.CodigoTributacaoMunicipio)));
    e.Adicionar(Texto("codigo_obra", 15, 0, n.ConstrucaoCivil.CodigoObra, "Código da Obra"));
    e.Adicionar(Texto("obra_art", 15, 0, n.ConstrucaoCivil.Art, "Arte"));
    e.Adicionar(Texto("situacao", 2, 1, FProvedor->SituacaoTribToStr(n.SituacaoTrib)));
    e.Adicionar(Decimal(fkDe4, "valor", 1, v.ValorServicos));
    e.Adicionar(Decimal(fkDe4, "base", 1, v.BaseCalculo));
    // Line breaks are converted for sending; LerDescricao undoes this with RestaurarQuebras when a
    // document is read back.
    e.Adicionar(Texto("descricaoNF", 150, 1, ConverterQuebras(n.Servico.Discriminacao)));
    GerarTomador(e, true);
    // An RPS of kind 1 carries its date as the date of the service, at the end.
    const bool tipo1 = static_cast<int>(n.IdentificacaoRps.Tipo) == 1;
    if (!tipo1) GerarRps(e);
    e.Adicionar(Texto("rps_substituido", 15, 1, sigiss::Digitos(n.RpsSubstituido.Numero), "Numero do RPS Substituido"));
    e.Adicionar(Texto("outro_municipio", 60, 0, n.Servico.OutroMunicipio));
    e.Adicionar(Texto("cod_outro_municipio", 7, 0, sigiss::Digitos(n.Servico.CodigoMunicipio)));
    e.Adicionar(Decimal(fkDe4, "retencao_iss", 1, v.ValorIssRetido));
    e.Adicionar(Decimal(fkDe4, "pis", 1, v.ValorPis));
    e.Adicionar(Decimal(fkDe4, "cofins", 1, v.ValorCofins));
    e.Adicionar(Decimal(fkDe4, "inss", 1, v.ValorInss));
    e.Adicionar(Decimal(fkDe4, "irrf", 1, v.ValorIr));
    e.Adicionar(Decimal(fkDe4, "csll", 1, v.ValorCsll));
    if (tipo1) GerarDataPrestacao(e, "", "_prest_servico");
    // Hands the finished tree over. It comes last because e points into that tree and FRaiz is
    // given away here; Iniciar creates a new root for the next document.
    DefinirDocumento(std::move(FRaiz));
    return true;
}

// Same frame as the writer above, with another list of fields: it adds the user's "cpf", sends the
// rate as "aliquota", names the municipality and country of the service, and writes the RPS group
// for every kind, with no special case for kind 1.
bool TNFSeW_SigISS103::GerarXml() {
    xml::TXmlElemento& e = Iniciar();
    const TNFSe& n = *FNFSe;
    const TValores& v = n.Servico.Valores;
    const TIdentificacao& p = n.Prestador.IdentificacaoPrestador;
    e.Adicionar(Texto("ccm", 15, 0, sigiss::Digitos(p.InscricaoMunicipal)));
    e.Adicionar(Texto("cnpj", 14, 1, sigiss::Digitos(p.CpfCnpj)));
    // The digits of the configured user fill "cpf"; the provider's request credentials of this
    // version do likewise with WSUser.
    e.Adicionar(Texto("cpf", 14, 1, sigiss::Digitos(Usuario)));
    e.Adicionar(AdicionarCampo(fkStrOrig, "", "senha", 1, 10, 1, Senha, "Senha"));
    // The rate is written as fkDe2, unlike the amounts, which use fkDe4.
    e.Adicionar(Decimal(fkDe2, "aliquota", 1, v.Aliquota));
    e.Adicionar(Texto("servico", 15, 1, sigiss::Digitos(n.Servico.CodigoTributacaoMunicipio)));
    e.Adicionar(Texto("codigo_obra", 15, 0, n.ConstrucaoCivil.CodigoObra, "Código da Obra"));
    e.Adicionar(Texto("obra_art", 15, 0, n.ConstrucaoCivil.Art, "Arte"));
    e.Adicionar(Texto("situacao", 2, 1, FProvedor->SituacaoTribToStr(n.SituacaoTrib)));
    e.Adicionar(Decimal(fkDe4, "valor", 1, v.ValorServicos));
    e.Adicionar(Decimal(fkDe4, "base", 1, v.BaseCalculo));
    e.Adicionar(Decimal(fkDe4, "ir", 0, v.ValorIr));
    e.Adicionar(Decimal(fkDe4, "pis", 0, v.ValorPis));
    e.Adicionar(Decimal(fkDe4, "cofins", 0, v.ValorCofins));
    e.Adicionar(Decimal(fkDe4, "csll", 0, v.ValorCsll));
    e.Adicionar(Decimal(fkDe4, "inss", 0, v.ValorInss));
    e.Adicionar(Decimal(fkDe4, "retencao_iss", 0, v.ValorIssRetido));
    e.Adicionar(Texto("cod_municipio_prestacao_servico", 7, 0, sigiss::Digitos(n.Servico.CodigoMunicipio),
                      "Código IBGE do município"));
    e.Adicionar(AdicionarCampo(fkInt, "", "cod_pais_prestacao_servico", 4, 4, 0, n.Servico.CodigoPais, "Código do País"));
    e.Adicionar(AdicionarCampo(fkInt, "", "cod_municipio_incidencia", 7, 7, 0, n.Servico.MunicipioIncidencia,
                               "Municipio de Incidencia"));
    e.Adicionar(Texto("descricaoNF", 150, 1, ConverterQuebras(n.Servico.Discriminacao)));
    GerarTomador(e, false);
    GerarRps(e);
    e.Adicionar(Texto("rps_substituido", 15, 1, sigiss::Digitos(n.RpsSubstituido.Numero), "Numero do RPS Substituido"));
    DefinirDocumento(std::move(FRaiz));
    return true;
}

// ---------------------------------------------------------------------------
// Reading an RPS, a note or a mirror

bool TNFSeR_SigISS::LerXml() {
    // Opened before the kind is decided; d must live until the reading ends, because raiz is a
    // node of it.
    const xml::TXmlDocument d = AbrirDocumento();
    // The order of the tests matters: "GerarNota" also contains "Nota", so an RPS tested for
    // "Nota" first would be read as an issued note. Text with none of the three words is read as
    // an RPS.
    if (Arquivo.find("GerarNota") != std::string::npos)
        tpXML = txmlRPS;
    else if (Arquivo.find("Nota") != std::string::npos)
        tpXML = txmlNFSe;
    else if (Arquivo.find("EspelhoNfse") != std::string::npos)
        tpXML = txmlEspelho;
    else
        tpXML = txmlRPS;
    FNFSe->tpXML = tpXML;
    const xml::TXmlNode raiz = d.Root();
    switch (tpXML) {
        case txmlNFSe: LerNFSe(raiz); break;
        case txmlEspelho: LerEspelho(raiz); break;
        default: LerRps(raiz); break;
    }
    return true;
}

// The breaks are restored first, so LerItensDiscriminacao works on the description with its lines
// apart.
std::string TNFSeR_SigISS::LerDescricao(const xml::TXmlNode& pai, std::string_view nome) {
    std::string t = RestaurarQuebras(Texto(pai, nome));
    LerItensDiscriminacao(t);
    return t;
}

// Completes an address from its municipality code, so CodigoMunicipio and any UF of the document
// must be read before the call. The city name is always replaced; the state is filled in only
// where none was given. A code that is no number is looked up as 0.
void TNFSeR_SigISS::NomeDaCidade(TEndereco& e) {
    std::string uf, nome;
    ObterNomeMunicipio(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf, nome);
    e.xMunicipio = nome;
    if (e.UF.empty()) e.UF = uf;
}

void TNFSeR_SigISS::LerRps(const xml::TXmlNode& raiz) {
    TNFSe& n = *FNFSe;
    IREZoNFSeXProvider& p = *FProvedor;
    // Takes over only elements that are present. It runs on "DadosPrestador" and then on
    // "DescricaoRps", so the second wins where both carry a value, and a value found only in the
    // first is not wiped by the second.
    auto prestador = [&](const xml::TXmlNode& g) {
        if (!g.Child("crc").IsNull()) n.Prestador.crc = Texto(g, "crc");
        if (!g.Child("crc_estado").IsNull()) n.Prestador.crc_estado = Texto(g, "crc_estado");
        if (!g.Child("cnpj").IsNull()) n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(g, "cnpj");
        if (!g.Child("aliquota_simples").IsNull()) n.Servico.Valores.AliquotaSN = Decimal(g, "aliquota_simples");
    };
    const xml::TXmlNode dados = raiz.Child("DadosPrestador");
    if (!dados.IsNull()) prestador(dados);
    const xml::TXmlNode g = raiz.Child("DescricaoRps");
    // Without "DescricaoRps" the note keeps what it had plus what "DadosPrestador" brought.
    if (g.IsNull()) return;
    prestador(g);
    bool ok = true;
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "ccm");
    n.id_sis_legado = rtl::StrToIntDef(Texto(g, "id_sis_legado"), 0);
    n.SituacaoTrib = p.StrToSituacaoTrib(ok, Texto(g, "situacao"));
    TDadosServico& s = n.Servico;
    s.Discriminacao = LerDescricao(g, "descricaoNF");
    // Going through a number drops leading zeros: "0702" is stored as "702".
    s.CodigoTributacaoMunicipio = std::to_string(Inteiro(g, "servico"));
    s.MunicipioIncidencia = Inteiro(g, "codigo_cidade_local_servico");
    s.CodigoMunicipio = Texto(g, "cod_outro_municipio");
    TValores& v = s.Valores;
    v.ValorServicos = Moeda(g, "valor");
    v.BaseCalculo = Moeda(g, "base");
    v.ValorInss = Moeda(g, "valor_inss");
    v.ValorIr = Moeda(g, "valor_ir");
    v.ValorPis = Moeda(g, "valor_pis");
    v.ValorCofins = Moeda(g, "valor_cofins");
    v.ValorCsll = Moeda(g, "valor_csll");
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.Tipo = p.StrToTipoPessoaNFSe(ok, Texto(g, "tomador_tipo"));
    t.IdentificacaoTomador.CpfCnpj = Texto(g, "tomador_cnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(g, "tomador_ie");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(g, "tomador_im");
    t.Contato.Email = Texto(g, "tomador_email");
    t.Contato.Telefone = Texto(g, "tomador_fone");
    t.RazaoSocial = Texto(g, "tomador_razao");
    t.NomeFantasia = Texto(g, "tomador_fantasia");
    t.Endereco.Endereco = Texto(g, "tomador_endereco");
    t.Endereco.Numero = Texto(g, "tomador_numero");
    t.Endereco.Complemento = Texto(g, "tomador_complemento");
    t.Endereco.Bairro = Texto(g, "tomador_bairro");
    t.Endereco.CEP = Texto(g, "tomador_CEP");
    t.Endereco.CodigoMunicipio = Texto(g, "tomador_cod_cidade");
    // This group gives no state, so both city name and state can come from the code read just
    // above.
    NomeDaCidade(t.Endereco);
    n.IdentificacaoRps.Numero = Texto(g, "rps_num");
    n.IdentificacaoRps.Serie = Texto(g, "rps_serie");
    rtl::TDateTime d = 0;
    // Missing or unreadable parts count as 0, which makes no date; the RPS then gets today's date,
    // without a time.
    if (!rtl::TryEncodeDate(rtl::StrToIntDef(Texto(g, "rps_ano"), 0), rtl::StrToIntDef(Texto(g, "rps_mes"), 0),
                            rtl::StrToIntDef(Texto(g, "rps_dia"), 0), d))
        d = rtl::Date();
    n.DataEmissaoRps = d;
}

void TNFSeR_SigISS::LerNFSe(const xml::TXmlNode& raiz) {
    TNFSe& n = *FNFSe;
    xml::TXmlNode g = raiz.Child("DadosNota");
    // The fields may stand in "DadosNota" or directly under the root, and both layouts are read by
    // the same lines.
    if (g.IsNull()) g = raiz;
    // The note counts as normal until the status below says that it was cancelled, by word or by
    // number.
    n.SituacaoNfse = snNormal;
    // The moment of reading serves as the time of receipt.
    n.dhRecebimento = rtl::Now();
    n.id_sis_legado = rtl::StrToIntDef(Texto(g, "id_sis_legado"), 0);
    n.CodigoVerificacao = Texto(g, "autenticidade");
    n.Numero = Texto(g, "nota");
    // Only the first 11 characters count: enough for "05 Mar 2024" or "2024-03-05", with any time
    // after them cut off. The provider checks "dt_conversao" with the same cut before it accepts a
    // note, so the two lengths must change together.
    n.DataEmissao = LerDataInternet(Texto(g, "dt_conversao").substr(0, 11));
    n.DataEmissaoRps = LerDataInternet(Texto(g, "emissao_rps").substr(0, 11));
    // LimparXmlRetorno escapes every "&" of an answer, so a link that already came with "&amp;"
    // still has it after parsing. Replacing it here gives a plain "&" in either case.
    n.Link = rtl::StringReplace(Texto(g, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    const std::string status = Texto(g, "StatusNFe");
    if (status == "Cancelada" || status == "2") n.SituacaoNfse = snCancelado;
    n.OptanteSimplesNacional = Texto(g, "OpcaoSimples") == "NAO" ? snNao : snSim;
    TValoresNfse& vn = n.ValoresNfse;
    vn.ValorLiquidoNfse = Moeda(g, "valor");
    vn.BaseCalculo = Moeda(g, "base");
    vn.Aliquota = Decimal(g, "aliquota_atividade");
    vn.ValorIss = Moeda(g, "iss");
    TDadosServico& s = n.Servico;
    s.ItemListaServico = Texto(g, "servico");
    s.Discriminacao = LerDescricao(g, "descricao");
    TValores& v = s.Valores;
    v.ValorServicos = vn.ValorLiquidoNfse;
    v.BaseCalculo = v.ValorServicos;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    // One element carries two things: the word "NAO" when no ISS is withheld, otherwise the amount
    // withheld, which is then converted to currency.
    const std::string retido = Texto(g, "ISSRetido");
    if (retido == "NAO") {
        v.IssRetido = stNormal;
    } else {
        v.IssRetido = stRetencao;
        v.ValorIssRetido = TextoParaMoeda(retido, "ISSRetido");
    }
    v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // The net value is calculated, not read. With services of 1000, ISS withheld of 50 and the
    // other terms at 0 it is 950. The federal taxes in the sum are those the note already holds,
    // as this method reads none of them, and ValorIssRetido must be set before this line.
    v.ValorLiquidoNfse = v.ValorServicos - (v.SomaRetencoesFederais + v.ValorDeducoes + v.ValorIssRetido +
                                            v.DescontoCondicionado + v.DescontoIncondicionado);
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    TDadosPrestador& p = n.Prestador;
    p.RazaoSocial = Texto(g, "prestador_razao");
    p.Endereco.Endereco = Texto(g, "prestador_endereco");
    p.Endereco.Numero = Texto(g, "prestador_numero");
    p.Endereco.Complemento = Texto(g, "prestador_complemento");
    p.Endereco.Bairro = Texto(g, "prestador_bairro");
    p.Endereco.xMunicipio = Texto(g, "prestador_cidade");
    p.Endereco.UF = Texto(g, "prestador_estado");
    p.Endereco.CEP = Texto(g, "prestador_cep");
    p.Contato.Email = Texto(g, "prestador_email");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(g, "razao_tomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(g, "cnpj_tomador");
    t.Endereco.Endereco = Texto(g, "endereco_tomador");
    t.Endereco.Numero = Texto(g, "numero_tomador");
    t.Endereco.Complemento = Texto(g, "complemento_tomador");
    t.Endereco.Bairro = Texto(g, "bairro_tomador");
    t.Endereco.xMunicipio = Texto(g, "cidade_tomador");
    t.Endereco.UF = Texto(g, "estado_tomador");
    t.Endereco.CEP = Texto(g, "cep_tomador");
    t.Contato.Email = Texto(g, "email_tomador");
}

// Reads the mirror in two independent halves: the identification may be missing and the data is
// still read, but without "DadosNfse" the reading stops after the identification.
void TNFSeR_SigISS::LerEspelho(const xml::TXmlNode& raiz) {
    const xml::TXmlNode nfse = raiz.Child("Nfse");
    if (nfse.IsNull()) return;
    TNFSe& n = *FNFSe;
    const xml::TXmlNode id = nfse.Child("IdentificacaoNfse");
    if (!id.IsNull()) {
        n.dhRecebimento = Data(id, "DataEmissao");
        n.DataEmissao = n.dhRecebimento;
        n.Numero = Texto(id, "Numero");
        n.CodigoVerificacao = Texto(id, "CodigoVerificacao");
        n.Link = rtl::StringReplace(Texto(id, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
        // Only "1" is a normal note; any other status reads as cancelled. The status codes differ
        // from those of LerNFSe, where "2" marks the cancelled note.
        n.SituacaoNfse = Texto(id, "StatusNfse") == "1" ? snNormal : snCancelado;
    }
    const xml::TXmlNode g = nfse.Child("DadosNfse");
    if (g.IsNull()) return;
    TDadosPrestador& p = n.Prestador;
    p.RazaoSocial = Texto(g, "PrestadorRazaoSocial");
    p.NomeFantasia = Texto(g, "PrestadorNomeFantasia");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(g, "PrestadorInscricaoMunicipal");
    p.IdentificacaoPrestador.CpfCnpj = Texto(g, "PrestadorCnpj");
    p.IdentificacaoPrestador.InscricaoEstadual = Texto(g, "PrestadorInscricaoEstadual");
    p.Endereco.Endereco = Texto(g, "PrestadorEndereco");
    p.Endereco.Numero = Texto(g, "PrestadorNumero");
    p.Endereco.Complemento = Texto(g, "PrestadorComplemento");
    p.Endereco.Bairro = Texto(g, "PrestadorBairro");
    p.Endereco.CodigoMunicipio = Texto(g, "PrestadorCodigoMunicipio");
    p.Endereco.UF = Texto(g, "PrestadorUf");
    p.Endereco.CEP = Texto(g, "PrestadorCep");
    // Called after UF is read, so the state in the mirror is kept and the code supplies just the
    // city name.
    NomeDaCidade(p.Endereco);
    TValoresNfse& vn = n.ValoresNfse;
    vn.ValorLiquidoNfse = Moeda(g, "ValorLiquidoNfse");
    vn.BaseCalculo = Moeda(g, "BaseCalculo");
    vn.Aliquota = Decimal(g, "Aliquota");
    vn.ValorIss = Moeda(g, "ValorIss");
    TDadosServico& s = n.Servico;
    s.Discriminacao = LerDescricao(g, "Discriminacao");
    TValores& v = s.Valores;
    v.ValorServicos = Moeda(g, "ValorServicos");
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    v.ValorIr = Moeda(g, "ValorIr");
    v.ValorPis = Moeda(g, "ValorPis");
    v.ValorCofins = Moeda(g, "ValorCofins");
    v.ValorCsll = Moeda(g, "ValorCsll");
    v.ValorInss = Moeda(g, "ValorInss");
    // Only the exact text "false" means that nothing is withheld.
    v.IssRetido = Texto(g, "IssRetido") == "false" ? stNormal : stRetencao;
    // The mirror states its own net value, so it is taken as it comes, whereas LerNFSe has to
    // calculate it.
    v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
    v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(g, "TomadorRazaoSocial");
    // Only one customer name is read from the mirror, so it serves as trade name as well.
    t.NomeFantasia = t.RazaoSocial;
    t.IdentificacaoTomador.CpfCnpj = Texto(g, "TomadorCpfCnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(g, "TomadorInscricaoEstadual");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(g, "TomadorInscricaoMunicipal");
    t.Endereco.Endereco = Texto(g, "TomadorEndereco");
    t.Endereco.Numero = Texto(g, "TomadorNumero");
    t.Endereco.Complemento = Texto(g, "TomadorComplemento");
    t.Endereco.Bairro = Texto(g, "TomadorBairro");
    t.Endereco.CEP = Texto(g, "TomadorCep");
    t.Endereco.CodigoMunicipio = Texto(g, "TomadorCodigoMunicipio");
    t.Endereco.UF = Texto(g, "TomadorUf");
    NomeDaCidade(t.Endereco);
    n.OutrasInformacoes = RestaurarQuebras(Texto(g, "Observacoes"));
    n.OptanteSimplesNacional = Texto(g, "OptanteSimplesNacional") == "true" ? snSim : snNao;
}

// ---------------------------------------------------------------------------
// The transport

std::string TREZoNFSeXWebserviceSigISS::BaseSoap() const {
    const std::string s = rtl::Trim(SoapActionCidade());
    // The version is told by the type of the object, so a transport derived from the 1.03 class
    // follows this path too.
    if (dynamic_cast<const TREZoNFSeXWebserviceSigISS103*>(this)) return sigiss::NameSpace103(s, URL);
    return s.empty() ? std::string(NameSpaceSigISS) : s;
}

std::string TREZoNFSeXWebserviceSigISS::TratarXmlRetornado(const std::string& resposta) {
    return TratarRetorno(resposta, {UTF8, Declaracao, Corpo, Entidades, Prefixos, DeclaracaoTodas, Espacos});
}

std::string TREZoNFSeXWebserviceSigISS::LocalizarResultado(const std::string& resposta, const TListaNomes& nomes) {
    // The inherited search runs first; what it finds is then examined for a SOAP fault, and the
    // text itself is returned unchanged.
    std::string r = TREZoNFSeXWebserviceABRASFv2::LocalizarResultado(resposta, nomes);
    std::optional<xml::TXmlDocument> d;
    try {
        if (r.find('<') != std::string::npos) d = xml::TXmlDocument::Parse(r);
    } catch (const std::exception&) {
        // Not readable here: the reading step reports it.
    }
    // Kept outside the try block: the catch above is meant for parsing alone, and an exception
    // raised for a fault must reach the caller and not be swallowed there.
    if (d) TratarFalhaSoap(*d);
    return r;
}

// Fills action, body and namespaces of the call for the three services offered. Any other service
// returns false and leaves chamada untouched. The unnamed parameter is not used.
bool TREZoNFSeXWebserviceSigISS::MontarChamada(TServicoNFSe servico, const std::string&, const std::string& mensagem,
                                               TChamadaSoap& chamada) {
    const std::string base = BaseSoap();
    switch (servico) {
        case svGerarNFSe: chamada.Acao = base + "#GerarNota"; break;
        // The query's action comes from AcaoConsulta and is appended as it is, so it must bring
        // its own "#"; the other two write theirs here.
        case svConsultarNFSe: chamada.Acao = base + AcaoConsulta(); break;
        case svCancelarNFSe: chamada.Acao = base + "#CancelarNota"; break;
        default: return false;
    }
    // The message becomes the body without further wrapping. The "urn" prefix is bound to the same
    // base that starts the action, so the two cannot drift apart.
    chamada.Corpo = mensagem;
    chamada.NameSpaces = {DeclaracaoNS("xsi", "http://www.w3.org/2001/XMLSchema-instance"),
                          DeclaracaoNS("xsd", "http://www.w3.org/2001/XMLSchema"), DeclaracaoNS("urn", base)};
    return true;
}

// ---------------------------------------------------------------------------
// The provider

void TREZoNFSeProviderSigISS::Configuracao() {
    // The inherited settings come first, so that the ones below replace them.
    TREZoNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = mdGerarNFSe;
    g.ExigeCodigoTributacaoMunicipio = true;   // "servico", required
    // One RPS per request, in line with the single-note mode of sending set above.
    g.MaxRpsLote = 1;
    g.Autenticacao.RequerLogin = true;
    TServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The services offered here are the same three that MontarChamada can build; enabling another
    // one needs a case there as well.
    s.EnviarUnitario = s.ConsultarNfse = s.CancelarNfse = true;
    SetXmlNameSpace(NameSpaceSigISS);
    FConfigSchemas.Validar = false;
}

// Prepares an answer for parsing by removing type attributes and one namespace declaration as
// plain text. The match is exact, so an attribute written with other quotes or another prefix
// stays in place.
std::string TREZoNFSeProviderSigISS::LimparXmlRetorno(std::string t) {
    auto tirar = [&](std::string_view trecho) { t = rtl::StringReplace(t, trecho, "", rtl::rfReplaceAll); };
    tirar(" xmlns:ns1=\"urn:sigiss_ws\"");
    for (const char* tipo : {"tns:tcDadosNota", "tns:tcRetornoNota", "xsd:int", "xsd:string"})
        tirar(" xsi:type=\"" + std::string(tipo) + "\"");
    tirar(" xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\"");
    tirar(" xsi:type=\"tns:tcEstruturaDescricaoErros\"");
    // Bare "&" signs, as in the parameters of a link, would stop the XML parser. Those of existing
    // entities are escaped as well: "&amp;" becomes "&amp;amp;" and is read as "&amp;". For that
    // reason the cleaning must run once per answer; a second pass would escape again.
    return rtl::StringReplace(t, "&", "&amp;", rtl::rfReplaceAll);
}

// Sorts the messages of the answer into errors and alerts. The list is looked for under the given
// name, then under "Mensagens", and failing both the items are taken straight from the root.
void TREZoNFSeProviderSigISS::LerListaMensagens(const xml::TXmlNode& raiz, TNFSeWebserviceResponse& resposta,
                                                std::string_view elementoMensagem, std::string_view elementoLista) {
    xml::TXmlNode lista = raiz.Child(elementoLista);
    if (lista.IsNull()) lista = raiz.Child("Mensagens");
    if (lista.IsNull()) lista = raiz;
    // Tells a real message from a notice of success, since the service uses the same elements for
    // both. The comparison respects case.
    auto valido = [](const std::string& t) {
        return !t.empty() && t != "Sem erros" && t.find("sucesso") == std::string::npos;
    };
    for (const xml::TXmlNode& m : lista.Children(elementoMensagem)) {
        const std::string id = TNFSeRClass::Texto(m, "id");
        const std::string erro = TNFSeRClass::Texto(m, "DescricaoErro");
        const std::string processo = TNFSeRClass::Texto(m, "DescricaoProcesso");
        // An error needs both texts to be real messages and an id that does not start with "A".
        // Thus id "A01" ends up as an alert, and so does an item with "Sem erros" and a filled
        // process text.
        if (valido(erro) && !rtl::StartsStr("A", id) && valido(processo))
            resposta.Erros.Adicionar(id, processo, erro);
        else if (!processo.empty())
            resposta.Alertas.Adicionar(id, processo, erro);
    }
}

// Common frame for all answers: checks for emptiness, cleans, parses, collects the messages and
// then calls ler with the root. Because the messages come first, ler can look at r.Erros to see
// whether the city refused.
void TREZoNFSeProviderSigISS::LerRetorno(TNFSeWebserviceResponse& r,
                                         const std::function<void(const xml::TXmlNode&)>& ler) {
    if (r.ArquivoRetorno.empty()) {
        r.Erros.Adicionar(erros::XmlVazio);
        return;
    }
    // The cleaned text replaces the received one, so whoever uses ArquivoRetorno afterwards works
    // on the text that was parsed.
    r.ArquivoRetorno = LimparXmlRetorno(r.ArquivoRetorno);
    LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
        // The message quotes at most the first 200 characters, enough to recognise an HTML page or
        // plain text sent in place of XML.
        if (raiz.IsNull()) throw EREZoDFeException("WebService não retornou um XML: " + rtl::LeftStr(r.ArquivoRetorno, 200));
        LerListaMensagens(raiz, r, "item", "DescricaoErros");
        ler(raiz);
    });
}

// Reads the fields shared by the answers to issue and cancellation, from "RetornoNota" or, without
// it, from the root. In the second case the success is not set here. With protocolo false
// r.Protocolo is left alone.
void TREZoNFSeProviderSigISS::LerRetornoNota(TNFSeWebserviceResponse& r, const xml::TXmlNode& raiz, bool protocolo) {
    const xml::TXmlNode g = raiz.Child("RetornoNota");
    const xml::TXmlNode& n = g.IsNull() ? raiz : g;
    r.Situacao = TNFSeRClass::Texto(n, "Resultado");
    if (protocolo) r.Protocolo = TNFSeRClass::Texto(n, "autenticidade");
    r.NumeroNota = TNFSeRClass::Texto(n, "Nota");
    r.Link = rtl::StringReplace(TNFSeRClass::Texto(n, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    // With its "RetornoNota" the service says itself whether it succeeded.
    if (!g.IsNull()) DefinirSucessoProprio(r.Situacao == "1");
}

void TREZoNFSeProviderSigISS::LerRespostaEmite(TNFSeEmiteResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) { LerRetornoNota(r, raiz, true); });
}

void TREZoNFSeProviderSigISS::LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    // LerRetornoNota sets the success from Resultado alone; the stricter verdict at the end of
    // this function replaces it, so the order of the two must stay.
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        LerRetornoNota(r, raiz, false);
        // (the service's verdict is its "RetornoNota" with Resultado 1, of
        // the note asked where it names one: nothing else cancels it; a
        // refusal with the city's own messages says no more)
        const std::string numero(rtl::Trim(r.NumeroNota));
        const std::string& pedida = r.InfCancelamento->NumeroNFSe;
        // Taken before any message is added below, so that it reflects only the city's own refusal
        // and not the errors created here.
        const bool recusada = !r.Erros.Empty();
        bool confirmada = false;
        if (raiz.Child("RetornoNota").IsNull()) {
            if (!recusada) r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz o RetornoNota");
        } else if (rtl::Trim(r.Situacao) != "1") {
            if (!recusada)
                r.Erros.AdicionarCancelamentoNaoConfirmado(rtl::Trim(r.Situacao).empty()
                                                               ? "a resposta não traz o Resultado"
                                                               : "Resultado " + r.Situacao + ", não 1");
        } else if (!numero.empty() && numero != rtl::Trim(pedida)) {
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta é da NFS-e " + numero + ", não da " + pedida);
        } else {
            confirmada = true;
        }
        DefinirSucessoProprio(confirmada);
    });
}

std::string TREZoNFSeProviderSigISS::Documento(std::string_view raiz, const std::string& conteudo) const {
    const std::string r(raiz);
    return "<" + r + " xmlns=\"" + xml::EscapeAttribute(NameSpacePedidos()) + "\">" + conteudo + "</" + r + ">";
}

// The issuer's credentials in the order of the requests. Version 1.03 asks for "cpf", which comes
// from the configured user and stands before the password.
std::string TREZoNFSeProviderSigISS::Credenciais(bool cpf) const {
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    using sigiss::Tag;
    return Tag("ccm", rtl::Trim(e.InscMun)) + Tag("cnpj", rtl::Trim(e.CNPJ)) +
           (cpf ? Tag("cpf", rtl::Trim(e.WSUser)) : std::string()) + Tag("senha", rtl::Trim(e.WSSenha));
}

void TREZoNFSeProviderSigISS::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
    // Without a number an error is recorded and no request is written, so ArquivoEnvio stays as it
    // was.
    if (numero.empty()) {
        r.Erros.Adicionar(erros::NumeroNFSe);
        return;
    }
    r.Metodo = svConsultarNFSe;
    r.ArquivoEnvio = Documento("ConsultarNotaPrestador", "<DadosPrestador>" + Credenciais(false) + "</DadosPrestador>" +
                                                             sigiss::Tag("Nota", numero));
}

void TREZoNFSeProviderSigISS::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode g = raiz.Child("DadosNota");
        if (!g.IsNull()) {
            // The RPS number must be read here, since it is used at the end to look for the note
            // among those already loaded.
            r.NumeroRps = TNFSeRClass::Texto(g, "num_rps");
            r.Situacao = TNFSeRClass::Texto(g, "StatusNFe");
            r.NumeroNota = TNFSeRClass::Texto(g, "nota");
            r.CodigoVerificacao = TNFSeRClass::Texto(g, "autenticidade");
            r.Protocolo = r.CodigoVerificacao;
            r.Link = rtl::StringReplace(TNFSeRClass::Texto(g, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
        }
        // (an answer that refuses carries no note; one that carries a note
        // carries what it is read by, the date as the reader reads it, its
        // first 11 characters: no note is taken without it)
        if (!r.Erros.Empty()) return;
        // The names are those LerNFSe reads, looked up in the same place: "DadosNota" or the root.
        // An entry with a function has its value tested by it too. The last argument is the number
        // of the note being checked.
        ConferirValoresDaNfse(g.IsNull() ? raiz : g,
                              {{"nota"},
                               {"autenticidade"},
                               {"dt_conversao", [](std::string_view t) { return DataInternetCompleta(t.substr(0, 11)); }},
                               {"valor", ValorLegivel},
                               {"iss", ValorLegivel},
                               {"prestador_razao"},
                               {"razao_tomador"}},
                              TNFSeRClass::Texto(g.IsNull() ? raiz : g, "nota"));
        // The search by RPS links the answer to a note already in the list; its result goes to
        // CarregarXmlNfse, which returns the note to be saved.
        TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(r.NumeroRps), raiz);
        SalvarXmlNfse(*nota);
    });
}

// Checks what a cancellation needs: the note number and then, depending on codigo, the
// cancellation code or the written reason. One error is added at a time, the number first. The
// result is also false when r already had errors before the call.
bool TREZoNFSeProviderSigISS::ConferirCancelamento(TNFSeCancelaNFSeResponse& r, bool codigo) {
    const TInfCancelamento& i = *r.InfCancelamento;
    if (i.NumeroNFSe.empty())
        r.Erros.Adicionar(erros::NumeroNFSe);
    else if (codigo && i.CodCancelamento.empty())
        r.Erros.Adicionar(erros::CodCancelamento);
    else if (!codigo && i.MotCancelamento.empty())
        r.Erros.Adicionar(erros::MotCancelamento);
    return r.Erros.Empty();
}

// Credentials and note share the single group "DadosCancelaNota" here. The three versions differ
// in this grouping, and each therefore writes its own request. The e-mail element is sent even
// when empty.
void TREZoNFSeProviderSigISS::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    if (!ConferirCancelamento(r, false)) return;
    const TInfCancelamento& i = *r.InfCancelamento;
    using sigiss::Tag;
    r.ArquivoEnvio = Documento("CancelarNota", "<DadosCancelaNota>" + Credenciais(false) + Tag("nota", i.NumeroNFSe) +
                                                   Tag("motivo", i.MotCancelamento) + Tag("email", i.email) +
                                                   "</DadosCancelaNota>");
}

// Credentials and note go in two groups, "DadosPrestador" and "DescricaoCancelaNota", with the
// same fields as the base version.
void TREZoNFSeProviderSigISS101::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    if (!ConferirCancelamento(r, false)) return;
    const TInfCancelamento& i = *r.InfCancelamento;
    using sigiss::Tag;
    r.ArquivoEnvio = Documento("CancelarNota", "<DadosPrestador>" + Credenciais(false) +
                                                   "</DadosPrestador><DescricaoCancelaNota>" +
                                                   Tag("nota", i.NumeroNFSe) + Tag("motivo", i.MotCancelamento) +
                                                   Tag("email", i.email) + "</DescricaoCancelaNota>");
}

std::string TREZoNFSeProviderSigISS103::NameSpacePedidos() const {
    const TConfigWebServices& w = FConfigWebServices;
    // Code 2 selects the settings of the test environment, any other code those of production, so
    // the namespace follows the environment in use.
    const bool homologacao = FAOwner->Configuracoes().WebServices().AmbienteCodigo() == 2;
    const TWebserviceInfo& i = homologacao ? w.Homologacao : w.Producao;
    return sigiss::NameSpace103(i.SoapAction, i.Recepcionar);
}

// Credentials with "cpf" go in the same group as the note, and a cancellation code takes the place
// of the written reason; hence the check is called with true.
void TREZoNFSeProviderSigISS103::MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
    if (!ConferirCancelamento(r, true)) return;
    const TInfCancelamento& i = *r.InfCancelamento;
    using sigiss::Tag;
    r.ArquivoEnvio = Documento("CancelarNota", "<DescricaoCancelaNota>" + Credenciais(true) +
                                                   Tag("nota", i.NumeroNFSe) + Tag("cod_cancelamento", i.CodCancelamento) +
                                                   Tag("email", i.email) + "</DescricaoCancelaNota>");
}

void TREZoNFSeProviderSigISS103::MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    const std::string& numero = r.InfConsultaNFSe->NumeroIniNFSe;
    const TEmitenteConfNFSe& e = FAOwner->Configuracoes().Geral().Emitente;
    // This version also needs user and password, so both are checked before a request is written.
    // Only the first one missing is reported.
    if (numero.empty())
        r.Erros.Adicionar(erros::NumeroNFSe);
    else if (e.WSUser.empty())
        r.Erros.Adicionar(erros::Usuario);
    else if (e.WSSenha.empty())
        r.Erros.Adicionar(erros::Senha);
    if (!r.Erros.Empty()) return;
    r.Metodo = svConsultarNFSe;
    r.ArquivoEnvio = Documento("ConsultarNfseServicoPrestado", "<ConsultarNfseServicoPrestadoEnvio>" + Credenciais(true) +
                                                                   sigiss::Tag("numero_nfse", numero) +
                                                                   "</ConsultarNfseServicoPrestadoEnvio>");
}

// Unlike the base version, the note comes as a mirror, nested in RetornoNota/EspelhoNfse/Nfse. A
// refusal with the city's errors ends quietly; an answer with neither errors nor mirror throws,
// and the text names the outermost group that is missing.
void TREZoNFSeProviderSigISS103::LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
    LerRetorno(r, [&](const xml::TXmlNode& raiz) {
        const xml::TXmlNode retorno = raiz.Child("RetornoNota");
        const xml::TXmlNode nfse = retorno.IsNull() ? xml::TXmlNode() : retorno.Child("EspelhoNfse").Child("Nfse");
        if (nfse.IsNull()) {
            // (an answer without the city's error carries the queried note's
            // mirror: one without it is no success)
            if (r.Erros.Empty())
                throw EREZoDFeException(std::string("a resposta não traz o grupo ") +
                                        (retorno.IsNull()                          ? "RetornoNota"
                                         : retorno.Child("EspelhoNfse").IsNull() ? "EspelhoNfse"
                                                                                 : "EspelhoNfse/Nfse") +
                                        " nem um erro da prefeitura: nenhuma NFS-e foi lida; nada foi guardado.");
            return;
        }
        // (what the mirror is read by: no note is taken without it)
        ConferirValoresDaNfse(nfse,
                              {{"IdentificacaoNfse/Numero"},
                               {"IdentificacaoNfse/CodigoVerificacao"},
                               {"IdentificacaoNfse/DataEmissao",
                                [](std::string_view t) { return TNFSeRClass::TextoParaDataHora(t) != 0; }},
                               {"DadosNfse/ValorServicos", ValorLegivel},
                               {"DadosNfse/ValorIss", ValorLegivel},
                               {"DadosNfse/PrestadorCnpj"},
                               {"DadosNfse/TomadorRazaoSocial"}},
                              TNFSeRClass::Texto(nfse.Child("IdentificacaoNfse"), "Numero"));
        const xml::TXmlNode id = nfse.Child("IdentificacaoNfse");
        if (!id.IsNull()) {
            r.NumeroNota = TNFSeRClass::Texto(id, "Numero");
            r.CodigoVerificacao = TNFSeRClass::Texto(id, "CodigoVerificacao");
            r.Protocolo = r.CodigoVerificacao;
            r.Link = rtl::StringReplace(TNFSeRClass::Texto(id, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
            r.Situacao = TNFSeRClass::Texto(id, "StatusNfse");
        }
        const xml::TXmlNode dados = nfse.Child("DadosNfse");
        if (dados.IsNull()) return;
        r.NumeroRps = TNFSeRClass::Texto(dados, "RpsNumero");
        // The inner XML is passed because LerXml goes by words in the text: with the enclosing
        // "RetornoNota" it would find "Nota" and read the mirror as a plain note. Without it the
        // text starts at the content of that group, where "EspelhoNfse" is.
        TNotaFiscal* nota = CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(r.NumeroRps), retorno.InnerXml());
        SalvarXmlNfse(*nota);
    });
}

namespace membros {
void RegistrarSigISS() {
    // The text is the key under which the class is registered. It repeats the class name by hand,
    // so renaming a class does not change its key.
    RegistrarClasseProvedor<TREZoNFSeProviderSigISS>("TREZoNFSeProviderSigISS");
    RegistrarClasseProvedor<TREZoNFSeProviderSigISS101>("TREZoNFSeProviderSigISS101");
    RegistrarClasseProvedor<TREZoNFSeProviderSigISS103>("TREZoNFSeProviderSigISS103");
}
}  // namespace membros

}  // namespace quarv::nfse
