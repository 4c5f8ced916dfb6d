// SmarAPD: layout 1.00 of its own (the RPS "nfd", the NFS-e a "NewDataSet"
// of "NOTA_FISCAL" rows) with the user and the password's digest in every
// body, and 2.03 and 2.04 on the ABRASF 2.0x base with SmarAPD's wrappers
// (2.04 by its "SubVersao": the message in CDATA, or the ABRASF pair).
//
// The password's digest is masked in the saved envelopes and the log; the
// values of the messages are escaped; the batch query hands each note's
// "NewDataSet" to the reader, which reads it as the NFS-e it is.
#include <algorithm>
#include <array>
#include <charconv>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The SmarAPD service namespace when the city table gives none, and the
// ABRASF web-service namespace of 2.03 and 2.04.
constexpr std::string_view NameSpaceSmarAPDPadrao = "http://webservice.smarapd.com.br/";
// Has no "/" at its end: MontarChamada adds one when it builds the SOAP action, and also uses the
// bare value as the namespace of the "nfse" prefix.
constexpr std::string_view NameSpaceWsABRASFSmar = "http://nfse.abrasf.org.br";

// Takes the namespace of the environment in use; an empty one for homologation falls back to
// production's, and an empty production one to the default above. The provider and the web service
// both call this, so the messages and the envelope are built on the same namespace.
std::string NameSpaceSmarAPD(const TConfigWebServices& w, bool homologacao) {
    std::string ns = homologacao ? w.Homologacao.NameSpace : w.Producao.NameSpace;
    if (ns.empty()) ns = w.Producao.NameSpace;
    return ns.empty() ? std::string(NameSpaceSmarAPDPadrao) : ns;
}

// For plain values, which may hold "&" or "<": a name "A & B" goes out as "A &amp; B". Content
// that is already XML must go through Elemento instead, or its tags would be escaped too.
std::string CampoSmar(std::string_view nome, std::string_view valor) { return Elemento(nome, xml::EscapeText(valor)); }

// The Base64 of the SHA-1 of the password with its letters in upper case.
std::string HashSenha(const std::string& senha) {
    std::string s = senha;
    // Changes the ASCII letters a to z alone, byte by byte and apart from the locale: "abc1"
    // becomes "ABC1", and the bytes of an accented letter stay as they are. The digest depends on
    // these exact bytes, so a locale-aware upper case could give another result for the same
    // password.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return rtl::Base64Encode(rtl::HashBytes(rtl::THashAlgorithm::SHA1, s));
}

std::string TratarRetornoSmar(const std::string& r) {
    // Declaracao comes after the entities are resolved, because the declaration of an escaped
    // inner document isn't markup before that. EspacosTodos works on the finished text. The 1.00
    // web service and the 2.03 and 2.04 ones share this treatment.
    return EspacosTodos(TratarRetorno(r, {Corpo, Quebras, EntidadesDeDocumento, Declaracao}));
}

// The trimmed text between de (0-based) and ate (excluded).
std::string Trecho(const std::string& t, size_t de, size_t ate) {
    // Both tests guard substr: it throws when de lies beyond the end, and with ate below de the
    // unsigned subtraction would wrap and return the whole rest of the text. Callers count on the
    // empty result when the separators they look for stand in an unexpected order. An ate beyond
    // the end is harmless, as substr stops at the end.
    if (de >= t.size() || ate <= de) return {};
    return std::string(rtl::Trim(t.substr(de, ate - de)));
}

}  // namespace

// ---------------------------------------------------------------------------
// The "nfd" RPS

class TNFSeW_SmarAPD : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_SmarAPD"; }

    // Builds the "nfd" tree field by field from the note and hands it over at the end with
    // DefinirDocumento. The order of the calls below is the order of the elements in the document.
    bool GerarXml() override {
        Configuracao();
        // Set after Configuracao, so the decimal comma holds whatever that call chose. The alerts
        // and the document of an earlier run are cleared next, since the same writer may be asked
        // to generate again.
        FOpcoes.SeparadorDecimal = ",";
        FAlertas.clear();
        LimparDocumento();
        TNFSe& n = *FNFSe;
        // The digits of the RPS number followed by the series as typed: number "12" and series "A"
        // give "12A". The value is stored in the note itself, not just in the document.
        n.InfID.ID = rtl::SomenteNumeros(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
        xml::TXmlElementoPtr raiz = CriarElemento("nfd");
        const std::string& ns = FProvedor->ConfigMsgDados().XmlRps.xmlns;
        if (!ns.empty()) raiz->DeclararNamespace(ns);
        xml::TXmlElemento& e = *raiz;
        // Three short forms for fields placed directly under the root: text, date and amount. The
        // occurrence defaults to 1, and the fields that may be missing pass 0. The rows of the
        // invoices and services go to their own parents, so they call AdicionarCampo themselves.
        auto texto = [&](std::string_view nome, int max, std::string_view valor, int ocorrencia = 1) {
            e.Adicionar(AdicionarCampo(fkStr, "", nome, 1, max, ocorrencia, valor, ""));
        };
        auto data = [&](std::string_view nome, rtl::TDateTime d) {
            e.Adicionar(AdicionarCampo(fkDatBR, "", nome, 1, 21, 1, d, ""));
        };
        auto valor = [&](std::string_view nome, rtl::Currency v, int ocorrencia = 1) {
            e.Adicionar(AdicionarCampo(fkDe2, "", nome, 1, 15, ocorrencia, v, ""));
        };
        int64_t numero = 0;
        const std::string& nn = n.Numero;
        // The whole text must be a number: from_chars has to stop exactly at its end, so "12A"
        // fails. A number too large for int64_t is consumed to the end but leaves numero at 0, and
        // the test for a positive value below turns it down.
        const bool inteiro = std::from_chars(nn.data(), nn.data() + nn.size(), numero).ptr == nn.data() + nn.size();
        // "15" stays "15" and "007" stays "007", because the original text is kept and not the
        // parsed value. An empty, zero, negative or partly numeric number becomes "0", which marks
        // a note that has no number yet and decides below whether the RPS identification is
        // written.
        const std::string numeronfd = !nn.empty() && inteiro && numero > 0 ? nn : std::string("0");
        const TDadosTomador& t = n.Tomador;
        texto("numeronfd", 12, numeronfd);
        texto("codseriedocumento", 12, n.IdentificacaoRps.Serie);
        texto("codnaturezaoperacao", 12, NaturezaOperacaoToStr(n.NaturezaOperacao));
        texto("codigocidade", 1, "3");
        texto("inscricaomunicipalemissor", 11, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
        data("dataemissao", n.DataEmissao);
        texto("razaotomador", 120, t.RazaoSocial);
        const std::string doc = rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
        // The foreign municipality code is tested first, so a taker abroad is "O" whatever the
        // document. Otherwise eleven digits, a CPF, give "F", and the rest, a missing document
        // included, gives "J". The reader turns "O" back into the same code.
        texto("tppessoa", 1, t.Endereco.CodigoMunicipio == "9999999" ? "O" : doc.size() == 11 ? "F" : "J");
        texto("nomefantasiatomador", 120, t.NomeFantasia);
        texto("enderecotomador", 50, t.Endereco.Endereco);
        texto("numeroendereco", 50, t.Endereco.Numero);
        texto("cidadetomador", 50, t.Endereco.xMunicipio);
        texto("estadotomador", 50, t.Endereco.UF);
        texto("paistomador", 50, t.Endereco.xPais);
        texto("fonetomador", 50, t.Contato.Telefone);
        texto("ceptomador", 8, rtl::SomenteNumeros(t.Endereco.CEP));
        texto("bairrotomador", 50, t.Endereco.Bairro);
        texto("emailtomador", 50, t.Contato.Email);
        texto("cpfcnpjtomador", 14, doc);
        texto("inscricaoestadualtomador", 14, rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual));
        texto("inscricaomunicipaltomador", 14, rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoMunicipal), 0);
        texto("observacao", 50, n.OutrasInformacoes);
        const TParcelasCollection& parcelas = n.CondicaoPagamento.Parcelas;
        // The group is created only when there are instalments; "tbservico" further down is
        // written even with no items.
        if (parcelas.Count() > 0) {
            xml::TXmlElementoPtr g = CriarElemento("tbfatura");
            for (const TParcelasCollectionItem& p : parcelas) {
                xml::TXmlElementoPtr f = CriarElemento("fatura");
                f->Adicionar(AdicionarCampo(fkStr, "", "numfatura", 1, 12, 1, p.Parcela, ""));
                f->Adicionar(AdicionarCampo(fkDatBR, "", "vencimentofatura", 1, 12, 1, p.DataVencimento, ""));
                f->Adicionar(AdicionarCampo(fkDe2, "", "valorfatura", 1, 12, 1, p.Valor, ""));
                g->Adicionar(std::move(f));
            }
            // More than ten rows raise an alert but don't cut the list: with twelve instalments,
            // twelve "fatura" elements go into the document and GerarXml still returns true. The
            // same holds for the services below.
            if (parcelas.Count() > 10)
                AdicionarAlerta("#54", "fatura", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
            e.Adicionar(std::move(g));
        }
        xml::TXmlElementoPtr servicos = CriarElemento("tbservico");
        const TItemServicoCollection& itens = n.Servico.ItemServico;
        const TIssRetido r = n.Servico.Valores.IssRetido;
        // Worked out once and repeated in each item, because the withholding belongs to the note's
        // values and not to its items. The nature no400 takes precedence and gives "i"; otherwise
        // stNormal and stSubstituicao give "false", and the remaining kinds "true".
        const std::string retido =
            n.NaturezaOperacao == no400 ? "i" : (r == stNormal || r == stSubstituicao ? "false" : "true");
        for (const TItemServicoCollectionItem& i : itens) {
            xml::TXmlElementoPtr s = CriarElemento("servico");
            s->Adicionar(AdicionarCampo(fkDe2, "", "quantidade", 1, 15, 1, i.Quantidade, ""));
            s->Adicionar(AdicionarCampo(fkStr, "", "descricao", 1, 255, 1, i.Descricao, ""));
            s->Adicionar(AdicionarCampo(fkStr, "", "codatividade", 1, 20, 1, i.CodigoServicoMunicipal, ""));
            // The unit price carries four decimals where the other amounts carry two, so that a
            // price such as 0,1234 isn't rounded before it is multiplied by the quantity.
            s->Adicionar(AdicionarCampo(fkDe4, "", "valorunitario", 1, 15, 1, i.ValorUnitario, ""));
            s->Adicionar(AdicionarCampo(fkDe2, "", "aliquota", 1, 15, 1, i.Aliquota, ""));
            s->Adicionar(AdicionarCampo(fkStr, "", "impostoretido", 1, 5, 1, retido, ""));
            servicos->Adicionar(std::move(s));
        }
        if (itens.Count() > 10)
            AdicionarAlerta("#54", "servico", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        e.Adicionar(std::move(servicos));
        texto("razaotransportadora", 255, n.Transportadora.xNomeTrans, 0);
        texto("cpfcnpjtransportadora", 20, rtl::SomenteNumeros(n.Transportadora.xCpfCnpjTrans), 0);
        texto("enderecotransportadora", 255, n.Transportadora.xEndTrans, 0);
        texto("tipofrete", 1, "2");
        texto("pesoliquido", 1, "0");
        texto("pesobruto", 1, "0");
        const TValores& v = n.Servico.Valores;
        valor("pis", v.ValorPis);
        valor("cofins", v.ValorCofins);
        valor("csll", v.ValorCsll);
        valor("irrf", v.ValorIr);
        valor("inss", v.ValorInss);
        texto("descdeducoesconstrucao", 500, v.JustificativaDeducao, 0);
        valor("totaldeducoesconstrucao", v.ValorDeducoes, 0);
        // A plain two-way choice: every kind of taxation other than ttTribnoMun is written as
        // "false".
        texto("tributadonomunicipio", 5, n.TipoTributacaoRPS == ttTribnoMun ? "true" : "false");
        // The RPS number, series and issue date go out when the note has no number of its own.
        // With a numeronfd such as "15" the three elements are absent.
        if (numeronfd == "0") {
            texto("numerort", 2, n.IdentificacaoRps.Numero);
            texto("codigoseriert", 2, n.IdentificacaoRps.Serie);
            data("dataemissaort", n.DataEmissaoRps);
        }
        // Month and year without a separator: March 2024 becomes "032024". A Competencia of zero
        // means no date and leaves the element out. LerRps relies on this six-digit form.
        if (n.Competencia != 0) texto("fatorgerador", 21, rtl::FormatDateTime("mmyyyy", n.Competencia));
        DefinirDocumento(std::move(raiz));
        return true;
    }
};

// ---------------------------------------------------------------------------
// Reading an "nfd" RPS or a "NOTA_FISCAL"

class TNFSeR_SmarAPD : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    std::string NomeClasse() const override { return "TNFSeR_SmarAPD"; }

    // Decides between an RPS and an NFS-e by searching the raw text for the names of the answer's
    // containers, before looking at the tree. A document with neither name is read as an "nfd"
    // RPS.
    bool LerXml() override {
        const xml::TXmlDocument d = AbrirDocumento();
        const bool nfse = Arquivo.find("nfdok") != std::string::npos || Arquivo.find("NewDataSet") != std::string::npos;
        // The note and the reader both keep the kind of document found, so the two must be set
        // together.
        FNFSe->tpXML = tpXML = nfse ? txmlNFSe : txmlRPS;
        const TNo raiz = d.Root();
        if (!nfse) {
            LerRps(raiz);
            return true;
        }
        // The data set itself, or below the root (and its "nfdok").
        TNo ds = raiz.LocalName() == "NewDataSet" ? raiz : raiz.Child("NewDataSet");
        if (ds.IsNull()) ds = raiz.Child("nfdok").Child("NewDataSet");
        const TNo nota = ds.Child("NOTA_FISCAL");
        // A data set without a "NOTA_FISCAL" leaves the note's fields as they were apart from
        // tpXML, and the method still returns true; a caller can't tell from the result that
        // nothing was read.
        if (!nota.IsNull()) LerNFSe(nota);
        return true;
    }

private:
    using TNo = xml::TXmlNode;
    // Dates of the RPS are in the Brazilian form that the writer produces with fkDatBR. The NFS-e
    // row doesn't use this helper: LerNFSe reads its date with Data.
    static rtl::TDateTime DataBR(const TNo& e, std::string_view nome) { return DataPorTipo(e, nome, fkDatBR); }

    // The way back from GerarXml: it takes the same element names and undoes the writer's
    // conversions where the document holds enough to do so. Fields without a counterpart in the
    // document aren't touched, except the taker's municipality code.
    void LerRps(const TNo& e) {
        TNFSe& n = *FNFSe;
        bool ok = false;
        n.IdentificacaoRps.Serie = Texto(e, "codseriedocumento");
        n.IdentificacaoRps.Numero = Texto(e, "numerort");
        n.DataEmissaoRps = DataBR(e, "dataemissaort");
        // The writer's "MMYYYY" (or a date).
        const std::string fator = Texto(e, "fatorgerador");
        // The digit test keeps std::stoi from throwing on text such as "03/024", which also has
        // six characters.
        if (fator.size() == 6 && rtl::SomenteNumeros(fator) == fator) {
            rtl::TDateTime c = 0;
            // "032024" splits into month 3 and year 2024 and becomes the first day of that month.
            // A month such as 13 makes TryEncodeDate fail, and Competencia then keeps its earlier
            // value.
            if (rtl::TryEncodeDate(std::stoi(fator.substr(2)), std::stoi(fator.substr(0, 2)), 1, c)) n.Competencia = c;
        } else {
            n.Competencia = DataBR(e, "fatorgerador");
        }
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(e, "codnaturezaoperacao"));
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "inscricaomunicipalemissor");
        n.DataEmissao = DataBR(e, "dataemissao");
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(e, "razaotomador");
        t.NomeFantasia = Texto(e, "nomefantasiatomador");
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "cpfcnpjtomador");
        t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "inscricaoestadualtomador");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "inscricaomunicipaltomador");
        // The document has no municipality code, just the kind of person. "O" restores the
        // "9999999" from which the writer derived it; for "F" and "J" the code is unknown and
        // becomes "0".
        t.Endereco.CodigoMunicipio = Texto(e, "tppessoa") == "O" ? "9999999" : "0";
        t.Endereco.Endereco = Texto(e, "enderecotomador");
        t.Endereco.Numero = Texto(e, "numeroendereco");
        t.Endereco.xMunicipio = Texto(e, "cidadetomador");
        t.Endereco.UF = Texto(e, "estadotomador");
        t.Endereco.xPais = Texto(e, "paistomador");
        t.Endereco.CEP = Texto(e, "ceptomador");
        t.Endereco.Bairro = Texto(e, "bairrotomador");
        t.Contato.Telefone = Texto(e, "fonetomador");
        t.Contato.Email = Texto(e, "emailtomador");
        n.OutrasInformacoes = RestaurarQuebras(Texto(e, "observacao"));
        // The instalments are replaced only if the group is present; without a "tbfatura" the note
        // keeps the ones it already had. The services below follow the same rule.
        if (const TNo f = e.Child("tbfatura"); !f.IsNull()) {
            n.CondicaoPagamento.Parcelas.Clear();
            for (const TNo& x : f.Children("fatura")) {
                TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
                p.Parcela = Texto(x, "numfatura");
                p.DataVencimento = DataBR(x, "vencimentofatura");
                p.Valor = Moeda(x, "valorfatura");
            }
        }
        if (const TNo s = e.Child("tbservico"); !s.IsNull()) {
            n.Servico.ItemServico.Clear();
            for (const TNo& x : s.Children("servico")) {
                TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
                i.Quantidade = Decimal(x, "quantidade");
                i.Descricao = RestaurarQuebras(Texto(x, "descricao"));
                i.CodigoServicoMunicipal = Texto(x, "codatividade");
                i.ValorUnitario = Moeda(x, "valorunitario");
                i.Aliquota = Decimal(x, "aliquota");
                // The withholding is a single value of the note, so the last "servico" decides it.
                // In a document from this writer the items agree, as they share one value. Text
                // other than "true" gives stNormal, which includes the "i" of the nature no400.
                n.Servico.Valores.IssRetido = Texto(x, "impostoretido") == "true" ? stRetencao : stNormal;
                // The document carries no total per item, so it is rebuilt: 2 units at 50.00 give
                // 100.00. The price and the quantity must have been read first.
                i.ValorTotal = i.ValorUnitario * i.Quantidade;
            }
        }
        n.Transportadora.xNomeTrans = Texto(e, "razaotransportadora");
        n.Transportadora.xCpfCnpjTrans = Texto(e, "cpfcnpjtransportadora");
        n.Transportadora.xEndTrans = Texto(e, "enderecotransportadora");
        TValores& v = n.Servico.Valores;
        v.ValorPis = Moeda(e, "pis");
        v.ValorCofins = Moeda(e, "cofins");
        v.ValorCsll = Moeda(e, "csll");
        v.ValorIr = Moeda(e, "irrf");
        v.ValorInss = Moeda(e, "inss");
        v.JustificativaDeducao = Texto(e, "descdeducoesconstrucao");
        v.ValorDeducoes = Moeda(e, "totaldeducoesconstrucao");
    }

    // Fills the note from one "NOTA_FISCAL" row. The issuer comes as printed heading lines that
    // have to be cut apart, the taker as separate fields, and the totals are calculated from the
    // "ITENS" rows. Several fields that the row doesn't supply are cleared, so a note object that
    // already held data doesn't keep them.
    void LerNFSe(const TNo& e) {
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        bool ok = false;
        n.SituacaoNfse = snNormal;
        n.Numero = Texto(e, "NumeroNota");
        n.CodigoVerificacao = Texto(e, "ChaveValidacao");
        // The row gives one date, and it serves as the issue date of the note and of the RPS, the
        // period and the moment of receipt.
        n.DataEmissaoRps = n.Competencia = n.DataEmissao = n.dhRecebimento = Data(e, "DataEmissao");
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(e, "NaturezaOperacao"));
        n.OutrasInformacoes = RestaurarQuebras(Texto(e, "Observacao"));
        n.MotivoCancelamento.clear();
        n.Intermediario.Identificacao.CpfCnpj.clear();
        // The comparison is exact, so other spellings leave the note as normal. The cancellation
        // takes its moment from DataEmissao, which must therefore be read before this point.
        if (Texto(e, "SituacaoNf") == "Cancelada") {
            n.SituacaoNfse = snCancelado;
            n.NfseCancelamento.DataHora = n.DataEmissao;
        }
        n.IdentificacaoRps.Numero = Texto(e, "NumeroRps");
        n.IdentificacaoRps.Tipo = static_cast<decltype(n.IdentificacaoRps.Tipo)>(0);
        n.InfID.ID = rtl::SomenteNumeros(n.Numero);
        TDadosPrestador& p = n.Prestador;
        p.RazaoSocial = Texto(e, "TimbreContribuinteLinha1");
        const std::string l2 = Texto(e, "TimbreContribuinteLinha2");
        // Cuts the line at its first comma and its first dash. "Rua das Flores, 100 - Centro"
        // gives the street "Rua das Flores", the number "100" and the district "Centro". Without a
        // comma the whole line is the street and the number is empty; without a dash the number
        // runs to the end and the district is empty.
        const size_t virgula = l2.find(','), traco = l2.find('-');
        p.Endereco.Endereco = Trecho(l2, 0, virgula == std::string::npos ? l2.size() : virgula);
        p.Endereco.Numero = virgula == std::string::npos ? std::string() : Trecho(l2, virgula + 1, traco == std::string::npos ? l2.size() : traco);
        p.Endereco.Bairro = traco == std::string::npos ? std::string() : Trecho(l2, traco + 1, l2.size());
        p.Endereco.Complemento.clear();
        std::string l3 = Texto(e, "TimbreContribuinteLinha3");
        // Drops what stands before the first dash, then splits the rest at the next one: "58000000
        // - Campinas - SP" is first reduced to "Campinas - SP" and then gives the city "Campinas"
        // and the state "SP".
        if (const size_t t3 = l3.find('-'); t3 != std::string::npos) l3 = Trecho(l3, t3 + 1, l3.size());
        const size_t t4 = l3.find('-');
        p.Endereco.xMunicipio = Trecho(l3, 0, t4 == std::string::npos ? l3.size() : t4);
        p.Endereco.UF = t4 == std::string::npos ? std::string() : Trecho(l3, t4 + 1, l3.size());
        p.Contato.Email.clear();
        p.Contato.Telefone = Texto(e, "TelefoneTomador");
        const std::string l4 = Texto(e, "TimbreContribuinteLinha4");
        // Both registrations are read only if the label is found; otherwise the note keeps the
        // values it had.
        if (const size_t pos = l4.find("CPF/CNPJ:"); pos != std::string::npos) {
            // The test for pos guards the subtraction: for a label at the very start, pos - 1
            // would wrap to the largest size_t. When the label comes too early for any text from
            // offset 21 on, Trecho returns an empty string.
            p.IdentificacaoPrestador.InscricaoMunicipal = pos >= 1 ? Trecho(l4, 21, pos - 1) : std::string();
            // The 9 is the length of "CPF/CNPJ:", so the document starts right after the colon,
            // and Trecho trims the blanks around it.
            p.IdentificacaoPrestador.CpfCnpj = Trecho(l4, pos + 9, l4.size());
        }
        TDadosTomador& t = n.Tomador;
        t.RazaoSocial = Texto(e, "ClienteNomeRazaoSocial");
        t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "ClienteInscricaoMunicipal");
        t.IdentificacaoTomador.CpfCnpj = Texto(e, "ClienteCNPJCPF");
        t.Endereco.TipoLogradouro.clear();
        t.Endereco.Endereco = Texto(e, "ClienteEndereco");
        t.Endereco.Numero = Texto(e, "ClienteNumeroLogradouro");
        t.Endereco.Complemento.clear();
        t.Endereco.Bairro = Texto(e, "ClienteBairro");
        t.Endereco.CodigoMunicipio = "0";
        t.Endereco.xMunicipio = Texto(e, "ClienteCidade");
        t.Endereco.UF = Texto(e, "ClienteUF");
        t.Endereco.CEP = Texto(e, "ClienteCEP");
        t.Contato.Email = Texto(e, "ClienteEmail");
        t.Contato.Telefone = Texto(e, "ClienteFone");
        n.Servico.CodigoCnae = n.Servico.CodigoTributacaoMunicipio = Texto(e, "CodigoAtividade");
        n.Servico.CodigoMunicipio.clear();
        v.Aliquota = Decimal(e, "Aliquota");
        // The flag comes from the node passed in, but the amount comes from the note's row in e,
        // because it is read there even when an item carries the flag.
        const auto retencao = [&](const TNo& x) {
            if (Texto(x, "ImpostoRetido") == "true") {
                v.IssRetido = stRetencao;
                v.ValorIssRetido = Moeda(e, "ISSQNCliente");
            } else {
                v.IssRetido = stNormal;
            }
        };
        // Reads the flag of the row itself first. The loop below repeats the test for each item,
        // so with items the last one decides, and without items this result stands.
        retencao(e);
        v.ValorPis = Moeda(e, "Pis");
        v.ValorCofins = Moeda(e, "Cofins");
        v.ValorInss = Moeda(e, "Inss");
        v.ValorIr = Moeda(e, "Irrf");
        v.ValorCsll = Moeda(e, "Csll");
        n.Servico.Discriminacao.clear();
        n.Servico.ItemServico.Clear();
        // Starts from zero because the loop adds to it; a note read a second time would otherwise
        // count its services twice.
        v.ValorServicos = 0;
        std::string discriminacao;
        for (const TNo& x : e.Children("ITENS")) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.Quantidade = Decimal(x, "Quantidade");
            i.ItemListaServico = Texto(x, "CodigoAtividade");
            i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
            i.Descricao = RestaurarQuebras(Texto(x, "Servico"));
            // Joins the raw texts of the items with SeparadorLinhas, leaving it out before the
            // first one. The line breaks are restored once for the joined text after the loop, so
            // the separators added here are converted together with those that came in the texts.
            discriminacao += (discriminacao.empty() ? "" : SeparadorLinhas) + Texto(x, "Servico");
            i.ValorUnitario = Moeda(x, "ValorUnitario");
            i.ValorTotal = Moeda(x, "ValorTotal");
            v.ValorServicos = v.ValorServicos + i.ValorTotal;
            i.Aliquota = v.Aliquota = Decimal(x, "Aliquota");
            retencao(x);
        }
        n.Servico.Discriminacao = RestaurarQuebras(discriminacao);
        v.ValorIss = ValorNaAliquota(v.ValorServicos, v.Aliquota);
        // The federal withholdings are summed before the net value, which uses the sum. The ISS
        // isn't part of it and enters the net value through ValorIssRetido.
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // For services of 1000.00 with 50.00 of ISS withheld, 100.00 of federal withholdings and
        // no deductions or discounts, the net value is 850.00. TotalNota takes off the discounts
        // alone and stays at 1000.00.
        v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado +
                                                v.ValorIssRetido + v.SomaRetencoesFederais);
        v.BaseCalculo = v.ValorLiquidoNfse;
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        ObterLink();
    }
};

// ---------------------------------------------------------------------------
// The own transport

class TREZoNFSeXWebserviceSmarAPD : public TComSegredoDerivado<TREZoNFSeXWebserviceABRASFv2> {
public:
    using TComSegredoDerivado::TComSegredoDerivado;

    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetornoSmar(r); }

protected:
    std::vector<std::string> SegredosDerivados() const override {
        // Must produce the same text that MontarChamada puts in "hashSenha": the masking of the
        // envelopes and the log looks for this value. If the digest is ever calculated another
        // way, both places have to change together, which is why they share HashSenha.
        return {HashSenha(FREZoNFSe->Configuracoes().Geral().Emitente.WSSenha)};
    }

    // Builds one body per service, with the credentials placed as siblings before the message. The
    // header argument has no name because this layout doesn't send one. An unlisted service
    // returns false before c is changed.
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const TEmitenteConfNFSe& e = FREZoNFSe->Configuracoes().Geral().Emitente;
        // The user name is escaped, while the digest needs no escaping: the Base64 alphabet has
        // letters, digits, "+", "/" and "=", none of them special in XML text.
        const std::string credenciais = CampoSmar("cpfUsuario", e.WSUser) + Elemento("hashSenha", HashSenha(e.WSSenha));
        IREZoNFSeXProvider* p = FREZoNFSe->Provider();
        // Without a provider there is no web service configuration to consult, so the default
        // namespace is used instead of following a null pointer.
        const std::string ns = p ? NameSpaceSmarAPD(p->ConfigWebServices(), Homologacao()) : std::string(NameSpaceSmarAPDPadrao);
        // The leading blank matters: the text is placed directly after the element's name in the
        // opening tag.
        const std::string decl = " " + DeclaracaoNS("sil", xml::EscapeAttribute(ns));
        // The message travels as text inside its wrapper, not as child elements, so it is escaped
        // as a whole. Values already escaped by CampoSmar are escaped a second time here, and the
        // two levels are undone one after the other: first the envelope's, then the inner
        // document's.
        const std::string escapado = Carregar(msg, cgEscapado);
        switch (s) {
            case svRecepcionar:
                c.Corpo = Elemento("sil:nfdEntrada", credenciais + Elemento("nfd", escapado), decl);
                break;
            case svConsultarLote:
                c.Corpo = Elemento("sil:nfdSaida", credenciais + CampoSmar("inscricaoMunicipal", e.InscMun) +
                                                       Elemento("recibo", escapado),
                                   decl);
                break;
            // Unlike the other three services, the link query sends no credentials and puts its
            // message in as real child elements, so it uses msg and not the escaped copy.
            case svConsultarLinkNFSe: c.Corpo = Elemento("sil:urlNfd", msg, decl); break;
            case svCancelarNFSe:
                c.Corpo = Elemento("sil:nfdEntradaCancelar", credenciais + Elemento("nfd", escapado), decl);
                break;
            default: return false;
        }
        // Emptied on purpose, as c comes from the caller. No response element is named here; the
        // answers are read from the "return" elements by the provider's Ler.
        c.Acao.clear();
        c.Respostas.clear();
        return true;
    }
};

// ---------------------------------------------------------------------------
// The own provider

class TREZoNFSeProviderSmarAPD : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    // Runs the base configuration first and then narrows it to what this layout offers:
    // asynchronous batches, the batch query, the link query and cancellation. These match the four
    // services that the web service's MontarChamada accepts, so a service enabled here needs a
    // case there as well.
    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.Identificador = "id";
        g.ModoEnvio = mdLoteAssincrono;
        g.ConsultaNFSeAposCancelar = false;
        g.DetalharServico = true;
        // The user and the password go into the credentials of the calls, so the login is declared
        // as required.
        g.Autenticacao.RequerLogin = true;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarLinkNfse = s.CancelarNfse = true;
        FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
        FConfigAssinar.IdAtrib = false;
        // Uses the function that the web service also uses for the "sil" prefix, with the
        // environment of this provider.
        SetXmlNameSpace(NameSpaceSmarAPD(FConfigWebServices, AmbienteHomologacao(*this)));
        TConfigMsgDados& m = FConfigMsgDados;
        m.LoteRps.DocElemento = "tbnfd";
        m.LoteRps.InfElemento = "nfd";
        // Stands after SetXmlNameSpace, so the cancellation ends up without a namespace whatever
        // that call assigned.
        m.CancelarNFSe.xmlns.clear();
        m.CancelarNFSe.DocElemento = m.CancelarNFSe.InfElemento = "nfd";
        // This layout is sent without schema validation: it is switched off and the schemas are
        // declared as unavailable.
        FConfigSchemas.Validar = false;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SmarAPD, TNFSeR_SmarAPD, TREZoNFSeXWebserviceSmarAPD)

    std::string PrepararRpsLote(std::string_view x) override { return Elemento("nfd", ConteudoDoElemento(x, "nfd")); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // Puts the prepared notes inside a single "tbnfd", the element that Configuracao names as
        // the batch's document and in which the signature settings expect the "nfd".
        r.ArquivoEnvio = Elemento("tbnfd", p.Xml);
    }
    // The receipt number becomes Protocolo, which is what the batch query later sends back as
    // "codrecibo".
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        Ler(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode recibo = raiz.Child("return").Child("nfd").Child("recibo");
            r.Protocolo = TNFSeRClass::Texto(recibo, "codrecibo");
            r.Data = TNFSeRClass::DataPorTipo(recibo, "datahora", fkDatBR);
            // Ler has already set the result from the error messages. This line can only turn it
            // into a failure: an "N" does so, and another value or a missing element leaves the
            // result alone.
            if (TNFSeRClass::Texto(recibo, "Sucesso") == "N") DefinirSucessoProprio(false);
        });
    }

    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        // The query can't be made without the receipt number, so the method records the error and
        // leaves ArquivoEnvio unset.
        if (r.Protocolo.empty()) {
            r.Erros.Adicionar(erros::Protocolo);
            return;
        }
        r.ArquivoEnvio = Elemento("recibo", CampoSmar("codrecibo", r.Protocolo));
    }
    // Goes through the "tbnfd" elements of the answer, finds the RPS that belongs to each note and
    // loads the returned document into it.
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        Ler(r, [&](const xml::TXmlNode& raiz) {
            const auto lista = raiz.Child("return").Children("tbnfd");
            if (lista.empty()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            for (const xml::TXmlNode& t : lista) {
                const xml::TXmlNode ds = t.Child("nfdok").Child("NewDataSet");
                const xml::TXmlNode nota = ds.Child("NOTA_FISCAL");
                // An entry without a note row is passed over and the rest of the list is still
                // read.
                if (nota.IsNull()) continue;
                // Overwritten on each turn, so after a batch of several notes it holds the number
                // of the last one.
                r.NumeroNota = TNFSeRClass::Texto(nota, "NumeroNota");
                // The note is matched by its RPS number. The data set goes along and not just the
                // row, because the reader recognises an NFS-e by the name "NewDataSet" in the
                // text; the bare row would be read as an RPS.
                TNotaFiscal* n =
                    CarregarXmlNfse(FAOwner->NotasFiscais().FindByRps(TNFSeRClass::Texto(nota, "NumeroRps")), ds);
                // The result may be null, and then there is nothing to save.
                if (n) SalvarXmlNfse(*n);
            }
        });
    }

    // Needs both the number and the series of the note. The checks stop at the first one missing,
    // so a request lacking both reports the number alone.
    void MontarPedidoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        const TInfConsultaLinkNFSe& i = *r.InfConsultaLinkNFSe;
        if (i.NumeroNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        if (i.SerieNFSe.empty()) {
            r.Erros.Adicionar(erros::SerieNFSe);
            return;
        }
        const TGeralConfNFSe& g = FAOwner->Configuracoes().Geral();
        // The fields stand side by side without a common parent; MontarChamada supplies the
        // wrapper "sil:urlNfd". The registration is reduced to its digits.
        r.ArquivoEnvio = CampoSmar("codigoMunicipio", std::to_string(g.CodigoMunicipio())) +
                         CampoSmar("numeroNfd", i.NumeroNFSe) + CampoSmar("serieNfd", i.SerieNFSe) +
                         CampoSmar("inscricaoMunicipal", rtl::SomenteNumeros(g.Emitente.InscMun));
    }
    void LerRespostaConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override {
        Ler(r, [&](const xml::TXmlNode& raiz) {
            const xml::TXmlNode util = raiz.Child("return").Child("util");
            // No "util" element means no note was found, and the link and the protocol keep their
            // earlier values.
            if (util.IsNull()) {
                r.Erros.Adicionar(erros::NenhumaNFSe);
                return;
            }
            r.Link = TNFSeRClass::Texto(util, "urlAutenticidade");
            r.Protocolo.clear();
            // Searches an upper-case copy so that "&chave=" and "&Chave=" are found too, but the
            // key is cut from the original link to keep its own case.
            const size_t p = rtl::UpperCase(r.Link).find("&CHAVE=");
            // The 7 is the length of "&CHAVE=", and at most 12 characters are taken: a link ending
            // in "&chave=ABC123DEF456&x=1" gives "ABC123DEF456". Without the parameter the
            // protocol stays cleared, as done just above.
            if (p != std::string::npos) r.Protocolo = rtl::Trim(r.Link.substr(p + 7, 12));
        });
    }

    // Both the number and the reason are required and checked before the message is built. The
    // cancellation is dated with the current day of the machine's clock, as day, month and year.
    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) {
            r.Erros.Adicionar(erros::NumeroNFSe);
            return;
        }
        if (i.MotCancelamento.empty()) {
            r.Erros.Adicionar(erros::MotCancelamento);
            return;
        }
        r.ArquivoEnvio =
            Elemento("nfd", CampoSmar("inscricaomunicipalemissor",
                                      rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.InscMun)) +
                                CampoSmar("numeronf", i.NumeroNFSe) + CampoSmar("motivocancelamento", i.MotCancelamento) +
                                CampoSmar("datacancelamento", rtl::FormatDateTime("dd/mm/yyyy", rtl::Now())));
    }
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        // (the service's verdict is the text of its "return": an answer
        // without one confirms nothing)
        Ler(r, [&](const xml::TXmlNode& raiz) {
            // Ler has already collected the messages of the answer; with an error present the
            // failure is known, and the check for a confirmation would add a second, misleading
            // one.
            if (!r.Erros.Empty()) return;
            const auto retornos = raiz.Children("return");
            // One "return" with text other than blanks is enough to confirm. An answer with no
            // "return", or with empty ones, goes on to the error below.
            if (std::any_of(retornos.begin(), retornos.end(),
                            [](const xml::TXmlNode& x) { return !rtl::Trim(x.Text()).empty(); }))
                return;
            r.Erros.Adicionar("X204", "O provedor não confirmou o cancelamento: a resposta não traz o elemento "
                                      "return com o seu texto; a NFS-e continua autorizada.");
            // Has to be set by hand, since Ler calculated the result before it called this
            // function and the error added above came later.
            r.Sucesso = false;
        });
    }

private:
    // The frame of every answer: the messages of the root's "return"
    // elements, then the operation's own reading.
    template <class F>
    void Ler(TNFSeWebserviceResponse& r, F proprio) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            for (const xml::TXmlNode& ret : raiz.Children("return")) {
                const std::string todo = ret.Text();
                // The marker is looked for in the whole text of the element. The message is taken
                // from a nested "return" if there is one with text, and otherwise from the trimmed
                // text itself, so an error isn't lost for lack of the inner element. It is
                // recorded without a code.
                if (todo.find("Erro:") != std::string::npos) {
                    std::string d = TNFSeRClass::Texto(ret, "return");
                    if (d.empty()) d = rtl::Trim(todo);
                    r.Erros.Adicionar("", d, "");
                } else {
                    const std::string codigo = TNFSeRClass::Texto(ret, "Codigo");
                    const std::string descricao = TNFSeRClass::Texto(ret, "Descricao");
                    // Both parts must be present; a code without a description, or the reverse,
                    // isn't taken as an error.
                    if (!codigo.empty() && !descricao.empty()) r.Erros.Adicionar(codigo, descricao, "");
                }
            }
            // Set before the operation's own reading, which can then overrule it, as the emission
            // and the cancellation do. An error that proprio adds doesn't change this result by
            // itself.
            r.Sucesso = r.Erros.Empty();
            proprio(raiz);
        });
    }
};

// ---------------------------------------------------------------------------
// 2.03 and 2.04

struct TOperacaoSmar {
    TServicoNFSe Servico;
    // Cdata is the body element of the CDATA form, Pedido that of the request form, Acao the end
    // of the SOAP action, and Resposta the element that holds the answer.
    std::string_view Cdata, Pedido, Acao, Resposta;
};
// The single list of services for 2.03 and 2.04; one that isn't here is refused by MontarChamada.
// The size is written out: an eleventh row needs it raised to compile, and a removed row without
// lowering it would leave a blank entry at the end.
constexpr std::array<TOperacaoSmar, 10> OperacoesSmar{{
    {svRecepcionar, "recepcionarLoteRps", "RecepcionarLoteRpsRequest", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {svRecepcionarSincrono, "recepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoRequest",
     "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"},
    {svGerarNFSe, "gerarNfse", "GerarNfseRequest", "GerarNfse", "GerarNfseResposta"},
    {svConsultarLote, "consultarLoteRps", "ConsultarLoteRpsRequest", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {svConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfsePorFaixaRequest", "ConsultarNfsePorFaixa",
     "ConsultarNfseFaixaResposta"},
    {svConsultarNFSeRps, "consultarNfsePorRps", "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps",
     "ConsultarNfseRpsResposta"},
    {svConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoRequest",
     "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {svConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "ConsultarNfseServicoTomadoRequest",
     "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {svCancelarNFSe, "cancelarNfse", "CancelarNfseRequest", "CancelarNfse", "CancelarNfseResposta"},
    {svSubstituirNFSe, "substituirNfse", "SubstituirNfseRequest", "SubstituirNfse", "SubstituirNfseResposta"},
}};

class TREZoNFSeXWebserviceSmarAPD203 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetornoSmar(r); }

protected:
    // The two questions on which the versions differ. MontarChamada asks them and holds the rest
    // in common, so the 2.04 class overrides just these.
    virtual bool FormaCdata() const { return true; }
    virtual bool Versao203() const { return true; }

    bool MontarChamada(TServicoNFSe s, const std::string& cab, const std::string& msg, TChamadaSoap& c) override {
        const TOperacaoSmar* o = OperacaoDaTabela(OperacoesSmar, s);
        if (!o) return false;
        const bool servicos = s == svConsultarNFSeServicoPrestado || s == svConsultarNFSeServicoTomado;
        // In 2.03 the queries for services provided and taken share "ConsultarNfseResposta"; in
        // 2.04 each has the name given in the table, such as "ConsultarNfseServicoTomadoResposta".
        const std::string resposta = servicos && Versao203() ? std::string("ConsultarNfseResposta") : std::string(o->Resposta);
        c.NameSpaces = {DeclaracaoNS("nfse", NameSpaceWsABRASFSmar)};
        // For a batch, the CDATA form sends "nfse:recepcionarLoteRps" with the message in "xml",
        // without the header and without an action. The other form sends
        // "nfse:RecepcionarLoteRpsRequest" with header and message escaped, and the action ends in
        // "/RecepcionarLoteRps". The outer response element differs as well, "return" or
        // "outputXML".
        if (FormaCdata()) {
            c.Corpo = Elemento("nfse:" + std::string(o->Cdata), Elemento("xml", Carregar(msg, cgCDATA)));
            c.Acao.clear();
            c.Respostas = {"return", resposta};
        } else {
            c.Corpo = CorpoPadraoA("nfse:" + std::string(o->Pedido), cab, msg, cgEscapado);
            c.Acao = std::string(NameSpaceWsABRASFSmar) + "/" + std::string(o->Acao);
            c.Respostas = {"outputXML", resposta};
        }
        return true;
    }
};

class TREZoNFSeXWebserviceSmarAPD204 : public TREZoNFSeXWebserviceSmarAPD203 {
public:
    using TREZoNFSeXWebserviceSmarAPD203::TREZoNFSeXWebserviceSmarAPD203;

protected:
    // Read at each call and compared as text: exactly "1" selects CDATA, and other values select
    // the ABRASF pair.
    bool FormaCdata() const override { return Parametros().ValorParametro("SubVersao") == "1"; }
    bool Versao203() const override { return false; }
};

class TNFSeW_SmarAPD203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SmarAPD203"; }
    // Changes the ABRASF defaults after the base has set them. The rate is written with two
    // decimals and is required, the total of taxes is optional, and the country code of the
    // service is left out.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaAliquota = 1;
        OcorrenciaValTotTributos = 0;
        OcorrenciaCodigoPaisServico = -1;
    }
};

class TNFSeW_SmarAPD204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_SmarAPD204"; }
    // Differs from 2.03 in the taker's element name, in leaving out the taker's country code too,
    // and in making the additional information optional. The occurrence of the rate isn't touched
    // and stays as the base set it.
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaValTotTributos = 0;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCodigoPaisServico = OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_SmarAPD203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_SmarAPD204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TREZoNFSeProviderSmarAPD203 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        FConfigGeral.FaixaExigeNumeroFinal = true;
        TConfigAssinar& a = FConfigAssinar;
        // Signs the batch, the batch and RPS queries, the cancellation, and the RPS sent for
        // generation or substitution. The RPS inside a batch goes without a signature of its own,
        // as the next line sets.
        a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        a.Rps = false;
        a.IdAtrib = false;
        DefinirVersoes(*this, "2.03", "2.03", false);
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SmarAPD203, TNFSeR_SmarAPD203, TREZoNFSeXWebserviceSmarAPD203)
};

class TREZoNFSeProviderSmarAPD204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        const std::string sub = FConfigGeral.Params.ValorParametro("SubVersao");
        int n = 0;
        // The result isn't checked because n starts at 0 and from_chars leaves it so for empty or
        // non-numeric text; such a "SubVersao" therefore counts as 0.
        std::from_chars(sub.data(), sub.data() + sub.size(), n);
        // The batch and RPS queries go unsigned, and the range query always
        // carries its final number: SmarAPD's schema of the layout has no
        // signature in those two queries and requires the final number.
        TConfigAssinar& a = FConfigAssinar;
        // The signature of the single RPS and the Id attribute go together and apply to
        // sub-version 0: with "1" both are off, while the signatures of the next line stay on.
        a.Rps = a.IdAtrib = n == 0;
        a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
        FConfigGeral.FaixaExigeNumeroFinal = true;
        DefinirVersoes(*this, "2.04", "2.04", true);
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        // Every message is validated against that schema, installed beside
        // the programs, before it is sent.
        UsarSchemasPublicados("SmarAPD/2.04", "schema_nfse_v2-04.xsd");
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_SmarAPD204, TNFSeR_SmarAPD204, TREZoNFSeXWebserviceSmarAPD204)
};

namespace membros {
// Makes the three providers known under their names. The name is a plain string that the compiler
// doesn't compare with the class, so renaming a class means deciding about its string as well.
void RegistrarSmarAPD() {
    RegistrarClasseProvedor<TREZoNFSeProviderSmarAPD>("TREZoNFSeProviderSmarAPD");
    RegistrarClasseProvedor<TREZoNFSeProviderSmarAPD203>("TREZoNFSeProviderSmarAPD203");
    RegistrarClasseProvedor<TREZoNFSeProviderSmarAPD204>("TREZoNFSeProviderSmarAPD204");
}
}  // namespace membros

}  // namespace quarv::nfse
