// IPM: its own layout in 1.00 and 1.01, ABRASF 2.04 in 2.04.
//
// 1.00/1.01: the RPS is IPM's "nfse" document (lower-case elements joined by
// "_", decimals with a comma, dates "dd/mm/yyyy", municipalities by their TOM
// code); one RPS per emission. 1.00 posts a form of three parts (login,
// senha and the file f1), 1.01 one file part with the credentials in a Basic
// authorisation header. All operations go to the city's one address with an
// extra query ("?eletron=1", "?formato_saida=2", or none with the city
// parameter "ParametroExtra:nenhum"). Answers are XML, or JSON ("retorno"
// with "code" and "msg"), or plain text; all become "retorno"/"mensagem".
//
// 2.04: the ABRASF 2.04 messages, each root's content in "net:<root>" of the
// IPM namespace (ProNameSpace), SOAPAction "<namespace>#<root>", a Basic
// authorisation header, no identifier or version attributes.
#include <cmath>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXGravarXml.h"
#include "fiscal/nfse/REZoNFSeXGravarXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXLerXml_ABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/REZoNFSeXProviderProprio.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

// The text before "<codigo_html>" closed by "</retorno>" (an error page
// appended to an answer), or the text unchanged.
std::string RemoverCodigoHtml(const std::string& texto) {
    // The cut takes the answer's closing tag away with the page, so it is put back; this presumes
    // that the mark stands inside an open retorno.
    const size_t p = texto.find("<codigo_html>");
    return p == std::string::npos ? texto : texto.substr(0, p) + "</retorno>";
}

// Looks for the two marks written without blanks. A text like {"code": 1} lacks the second one and
// is handled as plain text.
bool PareceJson(const std::string& t) { return t.find("{\"") != std::string::npos && t.find("\":\"") != std::string::npos; }

// The TOM code of an IBGE code text (0 when not a number).
std::string Tom(const std::string& ibge) { return ConverterCodigoIBGEParaTOM(rtl::StrToIntDef(rtl::SomenteNumeros(ibge), 0)); }

// Both pads and cuts: "123" at length 5 becomes "00123", and a text longer than n keeps its first
// n characters.
std::string EsquerdaZeros(const std::string& t, size_t n) {
    return t.size() >= n ? t.substr(0, n) : std::string(n - t.size(), '0') + t;
}

// "dd/mm/yyyy" and "hh:nn:ss" (the time cut before a "-") as one date-time; 0 when it does not parse.
rtl::TDateTime DataHoraBR(const std::string& data, std::string hora) {
    // Drops a zone offset, so that "14:30:15-03:00" becomes "14:30:15" and the positions used
    // below are those of the time itself.
    const size_t h = hora.find('-');
    if (h != std::string::npos) hora = hora.substr(0, h);
    hora = rtl::Trim(hora);
    const std::string d = rtl::Trim(data);
    // The length test keeps the substr calls in range, since one starting beyond the end would
    // throw. "05/03/2024" gives year 2024, month 3 and day 5.
    if (d.size() < 10) return 0;
    rtl::TDateTime r = 0;
    if (!rtl::TryEncodeDate(rtl::StrToIntDef(d.substr(6, 4), 0), rtl::StrToIntDef(d.substr(3, 2), 0),
                            rtl::StrToIntDef(d.substr(0, 2), 0), r))
        return 0;
    if (hora.size() >= 5) {
        rtl::TDateTime t = 0;
        // Hours and minutes are enough; "14:30" gets 0 seconds. A time that does not parse is
        // dropped and the date is kept alone.
        if (rtl::TryEncodeTime(rtl::StrToIntDef(hora.substr(0, 2), 0), rtl::StrToIntDef(hora.substr(3, 2), 0),
                               hora.size() >= 8 ? rtl::StrToIntDef(hora.substr(6, 2), 0) : 0, 0, t))
            r += t;
    }
    return r;
}

// IPM's payment-condition codes (the model has no value for its codes "3", "7" and "8").
constexpr TCodigoMembro CondicaoIPM[] = {{cpAVista, "1", ""},       {cpAPrazo, "2", ""},
                                         {cpNaApresentacao, "4", ""}, {cpCartaoDebito, "5", ""},
                                         {cpCartaoCredito, "6", ""}};

// "<nome>valor</nome>" with the value escaped.
std::string Campo(const char* nome, const std::string& valor) {
    // The value is escaped and the name is not, so names are meant to be literals of this code; a
    // value with a markup character or an ampersand stays one text.
    return std::string("<") + nome + ">" + xml::EscapeText(valor) + "</" + nome + ">";
}

}  // namespace

// ---------------------------------------------------------------------------
// Writer

class TNFSeW_IPM : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    std::string NomeClasse() const override { return "TNFSeW_IPM"; }

    // Puts the identifier attribute on the root; off in 1.00, on in 1.01.
    bool IdNaRaiz = false;
    int OcorrenciaTomador = 1;
    // Occurrence of codigo_atividade in the items; stays at -1 unless TNFSeW_IPM101 finds the
    // parameter GerarTag with that value.
    int OcorrenciaCodigoAtividade = -1;
    // Read anew from the parameters at the start of GerarXml, so a value set from outside before
    // that call is lost. It turns off both the identificador element and the rps group.
    bool NaoGerarGrupoRps = false;

    void Configuracao() override {
        TNFSeWClass::Configuracao();
        // Defaults are restored here so that a derived class can call this method first and then
        // change what differs.
        IdNaRaiz = false;
        OcorrenciaTomador = 1;
        OcorrenciaCodigoAtividade = -1;
    }

    bool GerarXml() override {
        FOpcoes.SeparadorDecimal = ",";
        NaoGerarGrupoRps = FProvedor->ConfigGeral().Params.TemParametro("NaoGerarGrupoRps");
        TNFSe& n = *FNFSe;
        // The RPS number serves as the identifier, used for the attribute of the root when
        // IdNaRaiz is on; the note itself is changed.
        n.InfID.ID = n.IdentificacaoRps.Numero;
        TNo raiz = CriarElemento("nfse");
        if (IdNaRaiz) raiz->SetAtributo(FProvedor->ConfigGeral().Identificador, n.InfID.ID);
        const std::string ident = n.IdentificacaoRps.Numero + "." + n.IdentificacaoRps.Serie;
        const bool teste = Ambiente == 1;
        // RPS 12 of series 1 gives "nfse_12.1", and "nfseh_12.1" in the test environment, so the
        // same RPS has another identifier there.
        if (!NaoGerarGrupoRps)
            raiz->Adicionar(AdicionarCampo(fkStr, "#1", "identificador", 1, 80, 0, (teste ? "nfseh_" : "nfse_") + ident, ""));
        if (teste) raiz->Adicionar(AdicionarCampo(fkStr, "#2", "nfse_teste", 1, 1, 1, "1", ""));
        // EscreverRps and EscreverGenericos may return null for a group that does not apply. The
        // order of these calls is the order of the groups in the document.
        raiz->Adicionar(EscreverRps());
        raiz->Adicionar(EscreverNf());
        raiz->Adicionar(EscreverPrestador());
        raiz->Adicionar(EscreverTomador());
        raiz->Adicionar(EscreverItens());
        raiz->Adicionar(EscreverGenericos());
        // Payment is written for a note in normal situation; for another one, such as a cancelled
        // note, the group is left out.
        if (n.SituacaoNfse == snNormal) raiz->Adicionar(EscreverPagamento());
        DefinirDocumento(std::move(raiz));
        return true;
    }

private:
    using TNo = xml::TXmlElementoPtr;

    TNo EscreverRps() {
        const TNFSe& n = *FNFSe;
        int numero = 0;
        // The group needs a number above zero: "12" gets one, while "0", "A1" and an empty number
        // do not. The parameter NaoGerarGrupoRps drops it even with a valid number.
        if (NaoGerarGrupoRps || !rtl::TryStrToInt(n.IdentificacaoRps.Numero, numero) || numero <= 0) return nullptr;
        TNo e = CriarElemento("rps");
        e->Adicionar(AdicionarCampo(fkStr, "#3", "nro_recibo_provisorio", 1, 12, 1, n.IdentificacaoRps.Numero, "Numero do RPS"));
        e->Adicionar(AdicionarCampo(fkStr, "#4", "serie_recibo_provisorio", 1, 2, 1, n.IdentificacaoRps.Serie, "Serie do RPS"));
        // One date-time is split over two elements, which DataHoraBR joins again in the reader.
        e->Adicionar(AdicionarCampo(fkDatBR, "#5", "data_emissao_recibo_provisorio", 1, 10, 1, n.DataEmissaoRps, "Data de emissão"));
        e->Adicionar(AdicionarCampo(fkStr, "#6", "hora_emissao_recibo_provisorio", 1, 8, 1,
                                    rtl::FormatDateTime("hh:nn:ss", n.DataEmissaoRps), "Hora de emissão"));
        return e;
    }
    TNo EscreverNf() {
        const TNFSe& n = *FNFSe;
        const TValores& v = n.Servico.Valores;
        TNo e = CriarElemento("nf");
        if (n.SituacaoNfse == snCancelado) {
            e->Adicionar(AdicionarCampo(fkStr, "#7", "numero", 0, 9, 1, n.Numero, ""));
            e->Adicionar(AdicionarCampo(fkStr, "#8", "situacao", 1, 1, 1, "C", ""));
        }
        e->Adicionar(AdicionarCampo(fkDatBR, "#9", "data_fato_gerador", 1, 10, 0, n.Competencia, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#10", "valor_total", 1, 15, 1, v.ValorServicos, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#11", "valor_desconto", 1, 15, 0, v.DescontoIncondicionado, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#12", "valor_ir", 1, 15, 1, v.ValorIr, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#13", "valor_inss", 1, 15, 0, v.ValorInss, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#14", "valor_contribuicao_social", 1, 15, 0, v.ValorCsll, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#15", "valor_pis", 1, 15, 0, v.ValorPis, ""));
        e->Adicionar(AdicionarCampo(fkDe2, "#16", "valor_cofins", 1, 15, 0, v.ValorCofins, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#17", "observacao", 1, 1000, 0, n.OutrasInformacoes, ""));
        return e;
    }
    TNo EscreverPrestador() {
        const TNFSe& n = *FNFSe;
        TNo e = CriarElemento("prestador");
        e->Adicionar(AdicionarCampo(fkStr, "#18", "cpfcnpj", 11, 14, 1, rtl::SomenteNumeros(n.Prestador.IdentificacaoPrestador.CpfCnpj), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#19", "cidade", 1, 9, 0, Tom(n.Prestador.Endereco.CodigoMunicipio), ""));
        return e;
    }
    TNo EscreverTomador() {
        const TNFSe& n = *FNFSe;
        const TDadosTomador& t = n.Tomador;
        const int o = OcorrenciaTomador;
        TNo e = CriarElemento("tomador");
        e->Adicionar(AdicionarCampo(fkStr, "#20", "endereco_informado", 1, 1, 0,
                                    FProvedor->SimNaoOpcToStr(t.Endereco.EnderecoInformado), ""));
        // A foreign document, once trimmed, decides the shape: type E with the document, state and
        // country as text. Otherwise the CPF or CNPJ and the state registration go out.
        const std::string estrangeiro = rtl::Trim(t.IdentificacaoTomador.DocEstrangeiro);
        if (!estrangeiro.empty()) {
            e->Adicionar(AdicionarCampo(fkStr, "#21", "tipo", 1, 1, 1, "E", ""));
            e->Adicionar(AdicionarCampo(fkStr, "#22", "identificador", 1, 20, 1, estrangeiro, ""));
            e->Adicionar(AdicionarCampo(fkStr, "#23", "estado", 1, 100, 1, t.Endereco.UF, ""));
            e->Adicionar(AdicionarCampo(fkStr, "#24", "pais", 1, 100, 1, t.Endereco.xPais, ""));
        } else {
            const std::string doc = rtl::SomenteNumeros(t.IdentificacaoTomador.CpfCnpj);
            // Fourteen digits make a company whatever Tipo says; with fewer digits, a Tipo below 2
            // makes a person. The digits are extracted first, so dots and slashes do not count
            // toward the length.
            const bool fisica = t.IdentificacaoTomador.Tipo < 2 && doc.size() < 14;
            e->Adicionar(AdicionarCampo(fkStr, "#25", "tipo", 1, 1, 1, fisica ? "F" : "J", ""));
            e->Adicionar(AdicionarCampo(fkStr, "#26", "cpfcnpj", 1, 14, o, doc, "CNPJ(MF)"));
            e->Adicionar(AdicionarCampo(fkStr, "#27", "ie", 0, 16, o, rtl::SomenteNumeros(t.IdentificacaoTomador.InscricaoEstadual),
                                        "Inscrição Estadual"));
        }
        e->Adicionar(AdicionarCampo(fkStr, "#28", "nome_razao_social", 1, 100, o, t.RazaoSocial, "Razão social ou Nome"));
        e->Adicionar(AdicionarCampo(fkStr, "#29", "sobrenome_nome_fantasia", 1, 100, o, t.NomeFantasia, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#30", "logradouro", 1, 70, o, t.Endereco.Endereco, "Logradouro"));
        e->Adicionar(AdicionarCampo(fkStr, "#31", "email", 1, 100, o, t.Contato.Email, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#32", "numero_residencia", 1, 8, 0, t.Endereco.Numero, "Número do Logradouro"));
        e->Adicionar(AdicionarCampo(fkStr, "#33", "complemento", 1, 50, o, t.Endereco.Complemento, "Complemento"));
        e->Adicionar(AdicionarCampo(fkStr, "#34", "ponto_referencia", 1, 100, o, t.Endereco.PontoReferencia, ""));
        e->Adicionar(AdicionarCampo(fkStr, "#35", "bairro", 1, 30, o, t.Endereco.Bairro, "Bairro"));
        // A foreign city goes by its name and one in Brazil by its code; LerTomador makes the same
        // distinction from the type it reads.
        if (!estrangeiro.empty())
            e->Adicionar(AdicionarCampo(fkStr, "#36", "cidade", 1, 100, o, t.Endereco.xMunicipio, ""));
        else
            e->Adicionar(AdicionarCampo(fkStr, "#36", "cidade", 1, 9, o, Tom(t.Endereco.CodigoMunicipio), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#37", "cep", 1, 8, o, rtl::SomenteNumeros(t.Endereco.CEP), ""));
        e->Adicionar(AdicionarCampo(fkStr, "#38", "ddd_fone_comercial", 1, 3, o, t.Contato.DDD, "DDD"));
        e->Adicionar(AdicionarCampo(fkStr, "#39", "fone_comercial", 1, 9, o, t.Contato.Telefone, ""));
        // These four have no source in the note and go out empty, with the occurrence of the other
        // taker fields. The first letter tells the width: the names in "ddd" get 3, the phone
        // numbers 9.
        for (const char* nome : {"ddd_fone_residencial", "fone_residencial", "ddd_fax", "fone_fax"})
            e->Adicionar(AdicionarCampo(fkStr, "#40", nome, 1, nome[0] == 'd' ? 3 : 9, o, "", ""));
        return e;
    }
    TNo EscreverItens() {
        const TNFSe& n = *FNFSe;
        const TItemServicoCollection& itens = n.Servico.ItemServico;
        TNo e = CriarElemento("itens");
        for (int k = 0; k < itens.Count(); ++k) {
            const TItemServicoCollectionItem& i = itens[k];
            TNo l = CriarElemento("lista");
            l->Adicionar(AdicionarCampo(fkStr, "#41", "tributa_municipio_prestador", 1, 1, 1,
                                        FProvedor->SimNaoToStr(i.TributaMunicipioPrestador), ""));
            l->Adicionar(AdicionarCampo(fkStr, "#42", "codigo_local_prestacao_servico", 1, 9, 1, Tom(i.CodMunPrestacao), ""));
            bool ok = false;
            // A unit text that is not recognised is sent as empty rather than passed on, so a unit
            // outside the known ones does not reach the service.
            const TUnidadeIPM u = StrToUnidadeIPM(ok, i.TipoUnidade);
            l->Adicionar(AdicionarCampo(fkStr, "#43", "unidade_codigo", 1, 9, 0, ok ? UnidadeIPMToStr(u) : std::string(), ""));
            l->Adicionar(AdicionarCampo(fkDe2, "#44", "unidade_quantidade", 1, 15, 0, i.Quantidade, ""));
            l->Adicionar(AdicionarCampo(fkDe10, "#45", "unidade_valor_unitario", 1, 15, 0, i.ValorUnitario, ""));
            l->Adicionar(AdicionarCampo(fkStr, "#46", "codigo_item_lista_servico", 1, 9, 1, rtl::SomenteNumeros(i.ItemListaServico), ""));
            l->Adicionar(AdicionarCampo(fkStr, "#47", "codigo_atividade", 1, 9, OcorrenciaCodigoAtividade, rtl::SomenteNumeros(i.CodigoCnae), ""));
            // An item without its own description borrows the one of the whole service, so a lista
            // has a text as long as one of the two is filled.
            l->Adicionar(AdicionarCampo(fkStr, "#48", "descritivo", 1, 1000, 1, i.Descricao.empty() ? n.Servico.Discriminacao : i.Descricao, ""));
            // A rate of 0 counts as not given and takes the note's: an item at 0 in a note at 3
            // goes out with 3.
            l->Adicionar(AdicionarCampo(fkDe4, "#49", "aliquota_item_lista_servico", 1, 15, 1,
                                        i.Aliquota == 0 ? n.Servico.Valores.Aliquota : i.Aliquota, ""));
            l->Adicionar(AdicionarCampo(fkInt, "#50", "situacao_tributaria", 1, 4, 1, i.SituacaoTributaria, ""));
            l->Adicionar(AdicionarCampo(fkDe2, "#51", "valor_tributavel", 1, 15, 0, i.ValorTributavel, ""));
            l->Adicionar(AdicionarCampo(fkDe2, "#52", "valor_deducao", 1, 15, 0, i.ValorDeducoes, ""));
            l->Adicionar(AdicionarCampo(fkDe2, "#53", "valor_desconto_incondicional", 1, 15, 0, i.DescontoIncondicionado, ""));
            l->Adicionar(AdicionarCampo(fkDe2, "#54", "valor_issrf", 1, 15, i.SituacaoTributaria == 3 ? 1 : 0, i.ValorISSRetido,
                                        "Valor do Imposto sobre Serviço"));
            l->Adicionar(AdicionarCampo(fkStr, "#55", "cno", 1, 15, 0, i.CodCNO, ""));
            e->Adicionar(std::move(l));
        }
        // The alert does not shorten the list: an eleventh item is already in the document when
        // the count is tested.
        if (itens.Count() > 10) AdicionarAlerta("#41", "lista", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }
    TNo EscreverGenericos() {
        const TGenericosCollection& g = FNFSe->Genericos;
        // No free fields, no group: null and not an empty genericos element.
        if (g.Count() == 0) return nullptr;
        TNo e = CriarElemento("genericos");
        for (int k = 0; k < g.Count(); ++k) {
            TNo l = CriarElemento("linha");
            l->Adicionar(AdicionarCampo(fkStr, "#56", "titulo", 1, 50, 0, g[k].Titulo, "Título do campo livre"));
            l->Adicionar(AdicionarCampo(fkStr, "#57", "descricao", 1, 200, 0, g[k].Descricao, "Conteúdo do campo livre."));
            e->Adicionar(std::move(l));
        }
        if (g.Count() > 10) AdicionarAlerta("#56", "linha", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
        return e;
    }
    TNo EscreverPagamento() {
        const TCondicaoPagamento& c = FNFSe->CondicaoPagamento;
        TNo e = CriarElemento("forma_pagamento");
        e->Adicionar(AdicionarCampo(fkStr, "#58", "tipo_pagamento", 1, 1, 1, FProvedor->CondicaoPagToStr(c.Condicao), ""));
        // QtdParcela opens the group, but the rows come from Parcelas, so the two have to agree: a
        // count of 2 over an empty list gives an empty parcelas element.
        if (c.QtdParcela > 0) {
            TNo ps = CriarElemento("parcelas");
            for (int k = 0; k < c.Parcelas.Count(); ++k) {
                TNo p = CriarElemento("parcela");
                p->Adicionar(AdicionarCampo(fkStr, "#59", "numero", 1, 2, 1, c.Parcelas[k].Parcela, ""));
                p->Adicionar(AdicionarCampo(fkDe2, "#60", "valor", 1, 15, 1, c.Parcelas[k].Valor, ""));
                p->Adicionar(AdicionarCampo(fkDatBR, "#61", "data_vencimento", 10, 10, 1, c.Parcelas[k].DataVencimento, ""));
                ps->Adicionar(std::move(p));
            }
            if (c.Parcelas.Count() > 10)
                AdicionarAlerta("#59", "parcela", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
            e->Adicionar(std::move(ps));
        }
        return e;
    }
};

class TNFSeW_IPM101 : public TNFSeW_IPM {
public:
    using TNFSeW_IPM::TNFSeW_IPM;
    std::string NomeClasse() const override { return "TNFSeW_IPM101"; }
    void Configuracao() override {
        // The base method resets both values, so it has to run before they are changed.
        TNFSeW_IPM::Configuracao();
        IdNaRaiz = true;
        if (FProvedor->ConfigGeral().Params.ParamTemValor("GerarTag", "codigo_atividade")) OcorrenciaCodigoAtividade = 1;
    }
};

// ---------------------------------------------------------------------------
// Reader

class TNFSeR_IPM : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;
    using TNo = xml::TXmlNode;
    std::string NomeClasse() const override { return "TNFSeR_IPM"; }

    bool LerXml() override {
        // Done before the parsing, because the page appended to an answer need not be well-formed
        // XML. Arquivo keeps the shortened text.
        Arquivo = RemoverCodigoHtml(Arquivo);
        const xml::TXmlDocument d = AbrirDocumento();
        const TNo raiz = d.Root();
        FNFSe->tpXML = tpXML = Arquivo.find("nfse") != std::string::npos ? txmlNFSe : txmlRPS;
        const TNo grupo = raiz.Child("nfse").IsNull() ? raiz : raiz.Child("nfse");
        LerRps(grupo.Child("rps"));
        // The provider first: the taker's kind compares its municipality with the provider's.
        LerPrestador(grupo.Child("prestador"));
        LerTomador(grupo.Child("tomador"));
        // The items need the taker's municipality for the place of incidence, and come before
        // LerNf, which subtracts the withheld ISS they add up.
        LerItens(grupo.Child("itens"));
        LerNf(grupo.Child("nf"));
        const TNo pg = grupo.Child("forma_pagamento");
        bool ok = false;
        if (!pg.IsNull()) FNFSe->CondicaoPagamento.Condicao = FProvedor->StrToCondicaoPag(ok, Texto(pg, "tipo_pagamento"));
        return true;
    }

private:
    void Municipio(const std::string& tom, TEndereco& e) {
        // The code read is converted to IBGE first, and the name and the state are looked up from
        // that. A state already in the address is kept; the looked-up one just fills a gap.
        e.CodigoMunicipio = ConverterCodigoTOMParaIBGE(tom);
        std::string uf, nome;
        ObterNomeMunicipio(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf, nome);
        e.xMunicipio = nome;
        if (e.UF.empty()) e.UF = uf;
    }
    std::string NomeUF(int codigo) {
        std::string uf, nome;
        ObterNomeMunicipio(codigo, uf, nome);
        // Gives "name/UF", or nothing at all for a code without a name, so that no lone slash
        // appears.
        return nome.empty() ? std::string() : nome + "/" + uf;
    }
    void LerRps(const TNo& e) {
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        n.DataEmissao = n.DataEmissaoRps = DataHoraBR(Texto(e, "data_emissao_recibo_provisorio"), Texto(e, "hora_emissao_recibo_provisorio"));
        n.IdentificacaoRps.Numero = Texto(e, "nro_recibo_provisorio");
        n.IdentificacaoRps.Serie = Texto(e, "serie_recibo_provisorio");
    }
    void LerTomador(const TNo& e) {
        if (e.IsNull()) return;
        TDadosTomador& t = FNFSe->Tomador;
        bool ok = false;
        t.RazaoSocial = Texto(e, "nome_razao_social");
        t.NomeFantasia = Texto(e, "sobrenome_nome_fantasia");
        t.Endereco.EnderecoInformado = FProvedor->StrToSimNaoOpc(ok, Texto(e, "endereco_informado"));
        t.Endereco.Endereco = Texto(e, "logradouro");
        t.Endereco.Numero = Texto(e, "numero_residencia");
        t.Endereco.Complemento = Texto(e, "complemento");
        t.Endereco.PontoReferencia = Texto(e, "ponto_referencia");
        t.Endereco.Bairro = Texto(e, "bairro");
        t.IdentificacaoTomador.CpfCnpj = rtl::SomenteNumeros(Texto(e, "cpfcnpj"));
        const std::string tipo = Texto(e, "tipo");
        // Type E is a foreign taker, whose city is a name and whose document is free text. The
        // other types have a municipality code and a CPF or CNPJ.
        if (tipo != "E") {
            Municipio(Texto(e, "cidade"), t.Endereco);
            t.Endereco.CEP = Texto(e, "cep");
            std::string& doc = t.IdentificacaoTomador.CpfCnpj;
            // J or 2 is a company; another value, an empty one too, is a person. The padding
            // restores leading zeros lost on the way: "1234567890" becomes "01234567890".
            if (tipo != "J" && tipo != "2") {
                doc = EsquerdaZeros(doc, 11);
                t.IdentificacaoTomador.Tipo = tpPF;
            } else {
                doc = EsquerdaZeros(doc, 14);
                // Relies on LerPrestador having run: against an empty municipality of the provider
                // a local company would come out as tpPJforaMunicipio.
                t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio == FNFSe->Prestador.Endereco.CodigoMunicipio
                                                  ? tpPJdoMunicipio
                                                  : tpPJforaMunicipio;
            }
            t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "ie");
        } else {
            t.IdentificacaoTomador.DocEstrangeiro = Texto(e, "identificador");
            t.Endereco.UF = Texto(e, "estado");
            t.Endereco.xPais = Texto(e, "pais");
            t.Endereco.xMunicipio = Texto(e, "cidade");
        }
        t.Contato.DDD = Texto(e, "ddd_fone_comercial");
        t.Contato.Telefone = Texto(e, "fone_comercial");
        t.Contato.Email = Texto(e, "email");
    }
    void LerPrestador(const TNo& e) {
        if (e.IsNull()) return;
        TDadosPrestador& p = FNFSe->Prestador;
        p.IdentificacaoPrestador.CpfCnpj = EsquerdaZeros(rtl::SomenteNumeros(Texto(e, "cpfcnpj")), 14);
        Municipio(Texto(e, "cidade"), p.Endereco);
    }
    void LerItens(const TNo& e) {
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        // The loop adds to these sums, so they start from zero; whatever the note held before is
        // lost as soon as an itens group exists.
        v.ValorIssRetido = v.BaseCalculo = v.ValorIss = v.ValorInss = rtl::Currency();
        v.Aliquota = 0;
        std::vector<TNo> lista = e.Children("lista");
        // Two names for the rows: item is tried when there is no lista.
        if (lista.empty()) lista = e.Children("item");
        bool ok = false;
        for (const TNo& x : lista) {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            i.TributaMunicipioPrestador = FProvedor->StrToSimNao(ok, Texto(x, "tributa_municipio_prestador"));
            i.CodMunPrestacao = ConverterCodigoTOMParaIBGE(Texto(x, "codigo_local_prestacao_servico"));
            // "702" is padded to "0702" before it is normalised, so that a code that lost its
            // leading zero still finds its description on the next line.
            i.ItemListaServico = NormatizarItemListaServico(EsquerdaZeros(Texto(x, "codigo_item_lista_servico"), 4));
            i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
            const std::string unidade = Texto(x, "unidade_codigo");
            const TUnidadeIPM u = StrToUnidadeIPM(ok, unidade);
            i.TipoUnidade = ok ? UnidadeIPMToStr(u) : std::string();
            const std::string cnae = Texto(x, "codigo_atividade");
            // An absent code stays empty; padding it would make a code of nine zeros.
            i.CodigoCnae = cnae.empty() ? cnae : EsquerdaZeros(cnae, 9);
            i.Quantidade = Decimal(x, "unidade_quantidade");
            i.ValorUnitario = Moeda(x, "unidade_valor_unitario");
            i.Descricao = RestaurarQuebras(Texto(x, "descritivo"));
            i.Aliquota = Decimal(x, "aliquota_item_lista_servico");
            i.SituacaoTributaria = Inteiro(x, "situacao_tributaria");
            i.ValorTributavel = i.BaseCalculo = Moeda(x, "valor_tributavel");
            i.ValorDeducoes = Moeda(x, "valor_deducao");
            i.ValorISSRetido = Moeda(x, "valor_issrf");
            i.DescontoIncondicionado = Moeda(x, "valor_desconto_incondicional");
            // Computed when the item has no total yet: 3 units of 10,335 make 31,005, rounded half
            // up to 31,01.
            if (i.ValorTotal == rtl::Currency())
                i.ValorTotal = rtl::RoundCurrHalfUp(i.ValorUnitario * i.Quantidade, 2);
            i.ValorISS = ValorNaAliquota(i.BaseCalculo, i.Aliquota);
            // The note has room for one rate and the last item wins, while the amounts below are
            // summed.
            v.Aliquota = i.Aliquota;
            v.ValorIssRetido = v.ValorIssRetido + i.ValorISSRetido;
            v.BaseCalculo = v.BaseCalculo + i.BaseCalculo;
            v.ValorIss = v.ValorIss + i.ValorISS;
            // Added up here, and replaced by LerNf with the value of the nf group when that group
            // is present.
            v.ValorInss = v.ValorInss + Moeda(x, "valor_inss");
            i.CodCNO = Texto(x, "cno");
        }
        if (v.ValorIssRetido > rtl::Currency()) v.IssRetido = stRetencao;
        if (n.Servico.ItemServico.Count() == 0) return;
        const TItemServicoCollectionItem& primeiro = n.Servico.ItemServico[0];
        n.Servico.CodigoMunicipio = primeiro.CodMunPrestacao;
        // Incidence is at the taker's municipality when the first item says that it is not taxed
        // at the provider's, and otherwise at the place of service of that item. A text that is
        // not a number gives 0, for which the names stay empty.
        n.Servico.MunicipioIncidencia = rtl::StrToIntDef(
            primeiro.TributaMunicipioPrestador == snNao ? n.Tomador.Endereco.CodigoMunicipio : n.Servico.CodigoMunicipio, 0);
        n.Servico.MunicipioPrestacaoServico.clear();
        n.Servico.NomeMunicipioIncidencia.clear();
        if (n.Servico.MunicipioIncidencia > 0)
            n.Servico.MunicipioPrestacaoServico = n.Servico.NomeMunicipioIncidencia = NomeUF(n.Servico.MunicipioIncidencia);
    }
    void LerNf(const TNo& e) {
        if (e.IsNull()) return;
        TNFSe& n = *FNFSe;
        TValores& v = n.Servico.Valores;
        n.Numero = Texto(e, "numero");
        n.CodigoVerificacao = Texto(e, "codigo_autenticidade");
        // Two names for the same code; the second is also the one MontarXmlNfseDoRps writes.
        if (n.CodigoVerificacao.empty()) n.CodigoVerificacao = Texto(e, "cod_verificador_autenticidade");
        // The link may arrive with its ampersands escaped once more than the parser undoes.
        n.Link = rtl::StringReplace(Texto(e, "link_nfse"), "&amp;", "&", rtl::rfReplaceAll);
        n.Competencia = DataPorTipo(e, "data_fato", fkDatBR);
        // Without numero the group is in the form of the service's answer, or of
        // MontarXmlNfseDoRps, with numero_nfse, series, date and time. The date then replaces the
        // one LerRps took from the RPS.
        if (n.Numero.empty()) {
            n.Numero = Texto(e, "numero_nfse");
            n.SeriePrestacao = Texto(e, "serie_nfse");
            n.DataEmissao = DataHoraBR(Texto(e, "data_nfse"), Texto(e, "hora_nfse"));
        }
        bool ok = false;
        // Mark C is the writer's form and is tested first; otherwise the status code of the answer
        // decides.
        n.SituacaoNfse = Texto(e, "situacao") == "C" ? snCancelado : StrToStatusNFSe(ok, Texto(e, "situacao_codigo_nfse"));
        n.OutrasInformacoes = RestaurarQuebras(Texto(e, "observacao"));
        v.ValorServicos = Moeda(e, "valor_total");
        v.ValorIr = Moeda(e, "valor_ir");
        v.ValorInss = Moeda(e, "valor_inss");
        v.ValorCsll = Moeda(e, "valor_contribuicao_social");
        v.ValorPis = Moeda(e, "valor_pis");
        v.ValorCofins = Moeda(e, "valor_cofins");
        v.DescontoIncondicionado = Moeda(e, "valor_desconto");
        v.SomaRetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
        // Comes after LerItens, which supplies the withheld ISS. Services of 1000,00 with 65,00 of
        // federal retentions, 20,00 of unconditional discount and 50,00 of withheld ISS leave
        // 865,00; TotalNota is 980,00.
        v.ValorLiquidoNfse = v.ValorServicos - (v.SomaRetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado +
                                                v.DescontoIncondicionado + v.ValorIssRetido);
        v.TotalNota = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    }
};

// Adds nothing to its base: 1.00 and 1.01 are read alike.
class TNFSeR_IPM101 : public TNFSeR_IPM {
public:
    using TNFSeR_IPM::TNFSeR_IPM;
};

// ---------------------------------------------------------------------------
// Transports of 1.00 and 1.01

// A JSON answer's "retorno" object: its "code" and "msg" and 1; 0 for JSON
// without that object; -1 for a text that is not JSON.
int RetornoJson(const std::string& t, std::string& codigo, std::string& msg) {
    // codigo and msg have a meaning with result 1 alone, so callers look at the result before
    // them.
    if (!PareceJson(t)) return -1;
    try {
        const json::TJSONValue v = json::ParseJSON(t);
        const json::TJSONValue* r = v.IsObject() ? v.AsObject().Find("retorno") : nullptr;
        if (!r || !r->IsObject()) return 0;
        const json::TJSONValue* c = r->AsObject().Find("code");
        const json::TJSONValue* m = r->AsObject().Find("msg");
        codigo = c ? c->AsString() : std::string();
        msg = m ? m->AsString() : std::string();
        return 1;
    } catch (const std::exception&) {
        return -1;   // not JSON after all: read as text
    }
}

// The answer made an IPM "retorno": JSON, plain text and XML alike.
std::string TratarRetornoIPM(std::string t) {
    t = Declaracao(UTF8(std::move(t)));
    std::string codigo, msg;
    // JSON is tried before the tests for a less-than sign below, which would take it for plain
    // text and make it an error 999.
    switch (RetornoJson(t, codigo, msg)) {
        case 1:
            // Padding to five turns a JSON code "1" into "00001", the code that LerMensagens takes
            // for success; other codes are errors there.
            return "<retorno><mensagem>" + Campo("codigo", EsquerdaZeros(rtl::Trim(codigo), 5)) + Campo("Mensagem", msg) +
                   "<Correcao></Correcao></mensagem></retorno>";
        case 0: return {};
        default: break;
    }
    t = RemoverCodigoHtml(t);
    // Without a less-than sign the whole text is the message, under code 999. Campo escapes it, so
    // the result stays readable as XML.
    if (t.find('<') == std::string::npos)
        t = "<retorno><mensagem><codigo>999</codigo>" + Campo("Mensagem", t) + "</mensagem></retorno>";
    // Left for a text that has a less-than sign and no greater-than sign, such as "valor < 10";
    // the sign is escaped and the code stays empty.
    if (t.find('<') == std::string::npos || t.find('>') == std::string::npos)
        t = "<retorno><mensagem><codigo></codigo>" + Campo("Mensagem", t) + "<Correcao></Correcao></mensagem></retorno>";
    t = TratarRetorno(std::move(t), {Entidades, DeclaracaoTodas, Espacos, Quebras, EComercial, Aparar});
    return t;
}

// Both transports take the same overrides. The operations send m with neither an action nor
// further arguments, so what tells the service one from another is the address and the content of
// m.
#define QUARV_IPM_OPERACOES(B)                                                                                   \
    std::string GerarNFSe(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); }  \
    std::string ConsultarLote(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); } \
    std::string ConsultarNFSeRps(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); } \
    std::string ConsultarNFSe(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); } \
    std::string CancelarNFSe(const std::string&, const std::string& m) override { return Executar("", m, {}, {}); } \
    std::string TratarXmlRetornado(const std::string& r) override { return TratarRetornoIPM(r); }

class TREZoNFSeXWebserviceIPM : public TREZoNFSeXWebserviceMulti1 {
public:
    using TREZoNFSeXWebserviceMulti1::TREZoNFSeXWebserviceMulti1;
    QUARV_IPM_OPERACOES(TREZoNFSeXWebserviceMulti1)
};

// "Basic " and the Base64 of user ":" password.
std::string AutorizacaoBasica(const TREZoNFSeXWebservice& ws) {
    const TEmitenteConfNFSe& e = ws.Configuracoes().Geral().Emitente;
    // With Basic authorisation the first colon ends the user name, so WSUser cannot hold one,
    // while the password may.
    return "Basic " + rtl::Base64Encode(e.WSUser + ":" + e.WSSenha);
}

class TREZoNFSeXWebserviceIPM101 : public TREZoNFSeXWebserviceMulti2 {
public:
    using TREZoNFSeXWebserviceMulti2::TREZoNFSeXWebserviceMulti2;
    QUARV_IPM_OPERACOES(TREZoNFSeXWebserviceMulti2)
    void DefinirCabecalhos(net::THttpHeaders& h) override {
        // The base's headers go first, so that nothing it sets can replace the authorisation added
        // after it.
        TREZoNFSeXWebserviceMulti2::DefinirCabecalhos(h);
        h.Set("Authorization", AutorizacaoBasica(*this));
    }
};
#undef QUARV_IPM_OPERACOES

// ---------------------------------------------------------------------------
// Provider 1.00 and 1.01

class TREZoNFSeProviderIPM : public TREZoNFSeProviderProprio {
public:
    using TREZoNFSeProviderProprio::TREZoNFSeProviderProprio;

    void Configuracao() override {
        TREZoNFSeProviderProprio::Configuracao();
        TConfigGeral& g = FConfigGeral;
        const TREZoNFSeXConfigParams& p = g.Params;
        // Signing is chosen per operation by values of the parameter Assinar; a certificate is
        // asked for as soon as one of the two is on.
        FConfigAssinar.RpsGerarNFSe = p.ParamTemValor("Assinar", "AssRpsGerarNfse");
        FConfigAssinar.CancelarNFSe = p.ParamTemValor("Assinar", "AssCancelarNfse");
        g.UseCertificateHTTP = g.Autenticacao.RequerCertificado = FConfigAssinar.RpsGerarNFSe || FConfigAssinar.CancelarNFSe;
        g.Autenticacao.RequerLogin = true;
        g.ModoEnvio = mdGerarNFSe;
        // One RPS per message: the writer's document is the message itself, with no batch element
        // around it.
        g.MaxRpsGerarNFSe = 1;
        TServicosDispobilizados& s = g.ServicosDisponibilizados;
        s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;
        g.ConsultaNFSeAposCancelar = false;
        g.DetalharServico = true;
        g.FormatoArqEnvioSoap = 2;
        g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
        SetXmlNameSpace("");
        FConfigMsgDados.XmlRps.DocElemento = FConfigMsgDados.XmlRps.InfElemento = "nfse";
        FConfigMsgDados.CancelarNFSe.DocElemento = FConfigMsgDados.CancelarNFSe.InfElemento = "nfse";
        SchemasDisponiveis = false;
        SetSchemas("***");
        FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarLote = FConfigSchemas.ConsultarNFSeRps = "";
        FConfigSchemas.ConsultarNFSe = FConfigSchemas.CancelarNFSe = "";
    }

    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& n) override { return TNFSeWClass::Criar<TNFSeW_IPM>(*this, n); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& n) override { return TNFSeRClass::Criar<TNFSeR_IPM>(*this, n); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe s) override {
        // UrlServico uses the query last stored by Extra, so the request has to be prepared before
        // the transport is created.
        return NovoWebserviceMembro<TREZoNFSeXWebserviceIPM>(*this, s, UrlServico(s));
    }

    // ----- Conversions of the layout
    std::string SimNaoToStr(TnfseSimNao v) override { return v == snSim ? "1" : "0"; }
    // A value other than "1" or "S" is a no, an empty one too, and ok is true in each case; a
    // caller cannot tell an unknown value from a no.
    TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override {
        ok = true;
        return rtl::SameText(s, "1") || rtl::SameText(s, "S") ? snSim : snNao;
    }
    std::string SimNaoOpcToStr(TSimNaoOpc v) override { return v == snoSim ? "1" : v == snoNao ? "0" : ""; }
    TSimNaoOpc StrToSimNaoOpc(bool& ok, std::string_view s) override {
        ok = true;
        if (rtl::SameText(s, "1") || rtl::SameText(s, "S")) return snoSim;
        // Unlike the two-valued form, an empty text is kept apart as snoVazio, which
        // SimNaoOpcToStr writes back as empty.
        return s.empty() ? snoVazio : snoNao;
    }
    std::string CondicaoPagToStr(TCondicaoPag v) override { return CodigoDoValor(CondicaoIPM, v); }
    TCondicaoPag StrToCondicaoPag(bool& ok, std::string_view s) override {
        // cpAVista is passed as the fallback for a code outside CondicaoIPM; LerXml takes the
        // value without looking at ok.
        return static_cast<TCondicaoPag>(ValorDoCodigo(CondicaoIPM, s, cpAVista, ok));
    }

    // ----- Emission: the RPS itself is the message
    std::string PrepararRpsLote(std::string_view xml) override { return std::string(xml); }
    void MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override {
        // Both arguments are alike, so here the parameter ParametroExtra matters just for the
        // value "nenhum", which drops the query.
        Extra("?eletron=1", "?eletron=1");
        r.ArquivoEnvio = p.Xml;
    }
    void LerRespostaEmite(TNFSeEmiteResponse& r) override {
        LerIPM(r, [&](const xml::TXmlNode& raiz, bool comNfse) {
            // With no NFS-e in the answer, the values are read from the root and the note's own
            // RPS becomes the NFS-e.
            if (!comNfse) return LerSemNfse(raiz, raiz, r);
            const std::vector<xml::TXmlNode> lista = raiz.Children("nfse");
            // An answer may hold several nfse groups; each is matched by its RPS number and,
            // failing that, by the NFS-e number.
            for (const xml::TXmlNode& x : lista) LerComNfse(x, x.Child("nf"), x.Child("rps"), r, true);
            // The error is for an nfse that is in the text but not directly under the root. It is
            // added just when no other error explains the failure.
            if (lista.empty() && r.Erros.Empty()) r.Erros.Adicionar(erros::NenhumaNFSe);
        });
    }

    // ----- Queries and cancellation
    void MontarPedidoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        if (r.Protocolo.empty()) return void(r.Erros.Adicionar(erros::Protocolo));
        Extra("?formato_saida=2", "?eletron=1");
        // The protocol is looked up as authenticity code because LerValores stores that code in
        // both fields.
        r.ArquivoEnvio = "<nfse><pesquisa>" + Campo("codigo_autenticidade", r.Protocolo) + "</pesquisa></nfse>";
    }
    // ArquivoEnvio is complete after MontarPedidoConsultaLoteRps, and this empty override leaves
    // it untouched; the query by RPS and the cancellation do the same.
    void MontarMensagemConsultaLoteRps(TNFSeConsultaLoteRpsResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override {
        LerIPM(r, [&](const xml::TXmlNode& raiz, bool comNfse) {
            if (comNfse) LerComNfse(raiz, raiz.Child("nf"), raiz.Child("rps"), r, true);
            else LerSemNfse(raiz, raiz, r);
        }, true);
    }
    void MontarPedidoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        if (r.NumeroRps.empty()) return void(r.Erros.Adicionar(erros::NumeroRps));
        if (r.SerieRps.empty()) return void(r.Erros.Adicionar(erros::SerieRps));
        Extra("?formato_saida=2", "?eletron=1");
        // Digits alone are sent: a series "A1" goes out as "1".
        r.ArquivoEnvio = "<consulta_rps>" + Campo("cidade", TomMunicipio()) + Campo("serie_rps", rtl::SomenteNumeros(r.SerieRps)) +
                         Campo("numero_rps", rtl::SomenteNumeros(r.NumeroRps)) + "</consulta_rps>";
    }
    void MontarMensagemConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override {
        LerIPM(r, [&](const xml::TXmlNode& raiz, bool comNfse) {
            if (comNfse) return LerComNfse(raiz, raiz.Child("nf"), raiz.Child("rps"), r, false);
            // The values may sit in a child rps or in the root itself. raiz is passed as well,
            // because LerSemNfse takes the RPS number from its rps child.
            const xml::TXmlNode no = raiz.Child("rps").IsNull() ? raiz : raiz.Child("rps");
            LerSemNfse(raiz, no, r, true);
        });
    }
    void MontarPedidoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        // The first missing value ends the method, with its error and without a request.
        if (i.NumeroIniNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.SerieNFSe.empty()) return void(r.Erros.Adicionar(erros::SerieNFSe));
        if (i.CadEconomico.empty()) return void(r.Erros.Adicionar(erros::CadEconomico));
        Extra("?formato_saida=2", "?eletron=1");
        // NomeSerieNfse gives serie_nfse in 1.01 and serie in 1.00.
        r.ArquivoEnvio = "<nfse><pesquisa>" + Campo("numero", rtl::SomenteNumeros(i.NumeroIniNFSe)) +
                         Campo(NomeSerieNfse(), rtl::SomenteNumeros(i.SerieNFSe)) +
                         Campo("cadastro", rtl::SomenteNumeros(i.CadEconomico)) + "</pesquisa></nfse>";
    }
    void MontarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override {
        const TInfConsultaNFSe& i = *r.InfConsultaNFSe;
        if (i.CodVerificacao.empty()) return void(r.Erros.Adicionar(erros::CodVerificacao));
        // The query by key travels as the ordinary query of notes, so it is marked with that
        // service.
        r.Metodo = svConsultarNFSe;
        Extra("?formato_saida=2", "?eletron=1");
        r.ArquivoEnvio = "<nfse><pesquisa>" + Campo("codigo_autenticidade", i.CodVerificacao) + "</pesquisa></nfse>";
    }
    void AssinarPedidoConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) override {}
    void LerRespostaConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override { LerConsultaNFSe(r); }
    void LerRespostaConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override { LerConsultaNFSe(r); }

    void MontarPedidoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        const TInfCancelamento& i = *r.InfCancelamento;
        if (i.NumeroNFSe.empty()) return void(r.Erros.Adicionar(erros::NumeroNFSe));
        if (i.SerieNFSe.empty()) return void(r.Erros.Adicionar(erros::SerieNFSe));
        if (i.MotCancelamento.empty()) return void(r.Erros.Adicionar(erros::MotCancelamento));
        Extra("?eletron=1", "?eletron=1");
        // Shared by both forms of request below. The municipality is the configured one, not one
        // taken from the note.
        const std::string prestador = "<prestador>" +
                                      Campo("cpfcnpj", rtl::SomenteNumeros(FAOwner->Configuracoes().Geral().Emitente.CNPJ)) +
                                      Campo("cidade", TomMunicipio()) + "</prestador>";
        // The parameter changes the document from a cancellation to a request for one, with its
        // own root and, when a substitute number is given, the substituta group.
        if (FConfigGeral.Params.TemParametro("SolicitarCancelamento")) {
            std::string nfse = Campo("numero", i.NumeroNFSe) + Campo("serie", i.SerieNFSe) + Campo("observacao", i.MotCancelamento);
            if (!i.NumeroNFSeSubst.empty())
                nfse += "<substituta>" + Campo("numero", i.NumeroNFSeSubst) + Campo("serie", i.SerieNFSeSubst) + "</substituta>";
            r.ArquivoEnvio = "<solicitacao_cancelamento>" + prestador + "<documentos><nfse>" + nfse +
                             "</nfse></documentos></solicitacao_cancelamento>";
            return;
        }
        std::string nf = Campo("numero", i.NumeroNFSe);
        if (Versao101()) nf += Campo("serie_nfse", i.SerieNFSe);
        nf += Campo("situacao", "C") + Campo("observacao", i.MotCancelamento);
        // The Id attribute appears when the cancellation is to be signed, as a name for the
        // signature to refer to.
        r.ArquivoEnvio = std::string("<nfse") + (FConfigAssinar.CancelarNFSe ? " Id=\"nota\"" : "") + "><nf>" + nf + "</nf>" +
                         prestador + "</nfse>";
    }
    void MontarMensagemCancelaNFSe(TNFSeCancelaNFSeResponse&, TNFSeParamsResponse&) override {}
    void LerRespostaCancelaNFSe(TNFSeCancelaNFSeResponse& r) override {
        LerIPM(r, [&](const xml::TXmlNode& raiz, bool comNfse) {
            const xml::TXmlNode no = raiz.Child("documentos").IsNull() ? raiz : raiz.Child("documentos");
            // LerIPM has read the root's messages already; the test avoids taking them a second
            // time when there is no documentos.
            if (no != raiz) LerMensagens(no, r, "mensagem");
            if (!comNfse) return;
            // Messages may also stand inside the first nfse, beside or instead of the nf group.
            if (!no.Child("nfse").IsNull()) LerMensagens(no.Child("nfse"), r, "mensagem");
            const std::vector<xml::TXmlNode> lista = no.Children("nfse");
            for (const xml::TXmlNode& x : lista) {
                // nf may be missing, and then the values are read from nfse itself, so LerComNfse
                // does not report an absent group here.
                const xml::TXmlNode nf = x.Child("nf").IsNull() ? x : x.Child("nf");
                LerComNfse(x, nf, x.Child("rps"), r, false);
            }
            if (lista.empty() && r.Erros.Empty()) r.Erros.Adicionar(erros::NenhumaNFSe);
        });
        // (the service confirms with its message of success, code 00001, or
        // by giving the note asked back: an answer of neither, or of another
        // note, cancels nothing)
        if (!r.Erros.Empty()) return;
        const std::string pedida(rtl::Trim(r.InfCancelamento->NumeroNFSe));
        bool sucesso = false, pedidaDada = false;
        std::string outra;
        // "00001" is looked for among the alerts, since LerMensagens sorts by that code.
        for (int i = 0; i < r.Alertas.Count(); ++i) sucesso = sucesso || r.Alertas[i].Codigo == "00001";
        // Summaries with an empty number prove nothing and are passed over; outra keeps the first
        // number that is not the one asked.
        for (int i = 0; i < r.Resumos.Count(); ++i) {
            const std::string numero(rtl::Trim(r.Resumos[i].NumeroNota));
            if (numero == pedida) pedidaDada = true;
            else if (!numero.empty() && outra.empty()) outra = numero;
        }
        // For note 120: an answer with 120 passes; 00001 with no number passes; 00001 with just
        // note 121 fails, as another number outweighs the message; an answer with neither fails.
        if (!pedidaDada && !outra.empty())
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta é da NFS-e " + outra + ", não da " + pedida);
        else if (!pedidaDada && !sucesso)
            r.Erros.AdicionarCancelamentoNaoConfirmado("a resposta não traz a mensagem de sucesso (00001) nem a NFS-e " +
                                                       pedida);
        // LerIPM set Sucesso before these checks, so it is worked out again.
        r.Sucesso = r.Erros.Empty();
    }

    // The messages under the node's list element (else the node itself):
    // code "00001" is an alert, every other code an error.
    void LerMensagens(const xml::TXmlNode& no, TNFSeWebserviceResponse& r, std::string_view elemento,
                      std::string_view lista = {}) {
        const xml::TXmlNode l = lista.empty() || no.Child(lista).IsNull() ? no : no.Child(lista);
        for (const xml::TXmlNode& m : l.Children(elemento)) {
            std::string descricao = TNFSeRClass::Texto(m, "Mensagem");
            std::string codigo = TNFSeRClass::Texto(m, "codigo");
            // Without Mensagem the codigo element holds both, as in "00001 - Sucesso": the first
            // five characters are the code, the next three the separator, and the text starts at
            // position 8. A code of five characters or fewer becomes its own description.
            if (descricao.empty()) {
                descricao = codigo;
                if (codigo.size() > 5) {
                    descricao = codigo.size() > 8 ? codigo.substr(8) : std::string();
                    codigo = codigo.substr(0, 5);
                }
            }
            (codigo == "00001" ? r.Alertas : r.Erros).Adicionar(codigo, descricao);
        }
    }

    // The NFS-e text of a note without one: its RPS with the answer's six values in "nf".
    static std::string MontarXmlNfseDoRps(const std::string& texto, const TNFSeWebserviceResponse& r) {
        try {
            xml::TXmlDocument d = xml::TXmlDocument::Parse(texto);
            xml::TXmlNode nf = d.Root().Child("nf");
            if (nf.IsNull()) return {};
            // The text is fixed in width: positions 0 to 9 are the date and 11 onwards the time,
            // which the last two values take apart. With no date it is empty, and so are both.
            const std::string data = r.Data > 0 ? rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", r.Data) : std::string();
            // These are names that LerNf and LerValores look for. The RPS of a normal note has no
            // numero, so LerNf takes its branch for numero_nfse.
            nf.AddChild("cod_verificador_autenticidade", r.Protocolo);
            nf.AddChild("link_nfse", r.Link);
            nf.AddChild("numero_nfse", r.NumeroNota);
            nf.AddChild("serie_nfse", r.SerieNota);
            nf.AddChild("data_nfse", data.substr(0, 10));
            nf.AddChild("hora_nfse", data.size() > 11 ? data.substr(11) : std::string());
            return d.Root().OuterXml();
        } catch (const std::exception&) {
            // An empty text stands for failure, whether nf is missing or the text does not parse;
            // LerSemNfse then leaves the note as it is.
            return {};
        }
    }

protected:
    // Switches the differences of 1.01 within the shared code: the name of the series in the
    // queries and its presence in the cancellation.
    virtual bool Versao101() const { return false; }
    // The address of the operation with the extra query.
    std::string UrlServico(TServicoNFSe s) {
        std::string url = GetURLServico(s);
        // An address with "?pg=rest" has a query of its own and gets no second one. An empty
        // address stays empty, so that the extra query alone does not pass for an address.
        if (!url.empty() && url.find("?pg=rest") == std::string::npos) url += FParametroExtra;
        return url;
    }

private:
    // The extra query of the step: padrao, the one of "eletron=1", none with "nenhum".
    void Extra(const char* padrao, const char* eletron) {
        const TREZoNFSeXConfigParams& p = FConfigGeral.Params;
        // ParametroExtra decides: "nenhum" gives no query, "eletron=1" the second argument, and
        // otherwise the first is used. For a query of notes that is "?formato_saida=2".
        FParametroExtra = p.ParamTemValor("ParametroExtra", "nenhum")      ? std::string()
                          : p.ParamTemValor("ParametroExtra", "eletron=1") ? std::string(eletron)
                                                                           : std::string(padrao);
    }
    std::string TomMunicipio() const { return ConverterCodigoIBGEParaTOM(FAOwner->Configuracoes().Geral().CodigoMunicipio()); }
    const char* NomeSerieNfse() const { return Versao101() ? "serie_nfse" : "serie"; }

    void LerConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
        // Reads both queries of notes, by number and by key. When the answer holds an NFS-e, the
        // note is sought by its RPS number alone.
        LerIPM(r, [&](const xml::TXmlNode& raiz, bool comNfse) {
            if (comNfse) LerComNfse(raiz, raiz.Child("nf"), raiz.Child("rps"), r, false);
            else LerSemNfse(raiz, raiz, r);
        });
    }
    // Parses the answer, reads the root's messages, and gives the root and
    // whether the answer holds an NFS-e.
    void LerIPM(TNFSeWebserviceResponse& r, const std::function<void(const xml::TXmlNode&, bool)>& ler, bool lote = false) {
        LerRetornoXml(r, [&](const xml::TXmlNode& raiz) {
            LerMensagens(raiz, r, "mensagem");
            if (lote) LerMensagens(raiz, r, "MensagemRetorno", "ListaMensagemRetorno");
            // Sucesso is set before ler, which can then look at it, and again after, because ler
            // can add errors. Errors do not stop ler: the values are read from a refused answer
            // too.
            r.Sucesso = r.Erros.Empty();
            ler(raiz, r.ArquivoRetorno.find("<nfse>") != std::string::npos);
            r.Sucesso = r.Erros.Empty();
        });
    }
    // The values of one note into the response and a summary.
    TNFSeResumoCollectionItem& LerValores(const xml::TXmlNode& no, TNFSeWebserviceResponse& r, bool alternativas = false) {
        // The second name is tried when the first is empty and the caller allows it; the query by
        // RPS without an NFS-e does.
        auto texto = [&](const char* a, const char* b) {
            const std::string t = TNFSeRClass::Texto(no, a);
            return t.empty() && alternativas ? TNFSeRClass::Texto(no, b) : t;
        };
        r.NumeroNota = texto("numero_nfse", "numero_nfe");
        r.SerieNota = texto("serie_nfse", "serie_nfe");
        r.Data = DataHoraBR(TNFSeRClass::Texto(no, "data_nfse"), TNFSeRClass::Texto(no, "hora_nfse"));
        if (r.Data == 0 && alternativas) r.Data = TNFSeRClass::DataPorTipo(no, "data_hora_conversao", fkDatBR);
        r.Link = rtl::StringReplace(TNFSeRClass::Texto(no, "link_nfse"), "&amp;", "&", rtl::rfReplaceAll);
        r.Protocolo = r.CodigoVerificacao = texto("cod_verificador_autenticidade", "codigo_autenticidade");
        r.Situacao = TNFSeRClass::Texto(no, "situacao_codigo_nfse");
        r.DescSituacao = texto("situacao_descricao_nfse", "situacao");
        // A summary is added even when no value was found, so readers of Resumos have to expect an
        // empty number.
        TNFSeResumoCollectionItem& s = r.Resumos.New();
        s.NumeroNota = r.NumeroNota;
        s.Data = r.Data;
        s.Link = r.Link;
        s.Protocolo = r.Protocolo;
        s.CodigoVerificacao = r.CodigoVerificacao;
        s.Situacao = r.Situacao;
        s.Descricao = r.DescSituacao;
        return s;
    }
    // An answer holding the NFS-e element `nfse`: its values from nf, the
    // note by the RPS number of rps (or by its NFS-e number) gets it.
    void LerComNfse(const xml::TXmlNode& nfse, const xml::TXmlNode& nf, const xml::TXmlNode& rps,
                    TNFSeWebserviceResponse& r, bool tambemPorNumero) {
        if (nf.IsNull()) return void(r.Erros.AdicionarRespostaIlegivel("grupo nf não encontrado na NFS-e retornada."));
        LerValores(nf, r);
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const std::string numeroRps = TNFSeRClass::Texto(rps, "nro_recibo_provisorio");
        TNotaFiscal* nota = numeroRps.empty() ? nullptr : notas.FindByRps(numeroRps);
        if (!nota && tambemPorNumero) nota = notas.FindByNFSe(r.NumeroNota);
        // nota may be null here; the result of CarregarXmlNfse takes its place, and the file is
        // saved when that is not null.
        nota = CarregarXmlNfse(nota, nfse);
        if (nota) SalvarXmlNfse(*nota);
    }
    // An answer without the NFS-e: the values from no, and the note's RPS
    // made its NFS-e.
    void LerSemNfse(const xml::TXmlNode& raiz, const xml::TXmlNode& no, TNFSeWebserviceResponse& r, bool alternativas = false) {
        TNFSeResumoCollectionItem& s = LerValores(no, r, alternativas);
        TNotasFiscais& notas = FAOwner->NotasFiscais();
        const std::string numeroRps = TNFSeRClass::Texto(raiz.Child("rps"), "nro_recibo_provisorio");
        TNotaFiscal* nota = numeroRps.empty() ? nullptr : notas.FindByRps(numeroRps);
        if (!nota && !r.NumeroNota.empty()) nota = notas.FindByNFSe(r.NumeroNota);
        // Last resort: the first note of the list. It fits the single RPS per message, and an
        // answer that names neither the RPS nor a known number ends here.
        if (!nota && notas.Count() > 0) nota = &notas[0];
        // Without a number there is no NFS-e yet, so the RPS is not turned into one; the summary
        // stays.
        if (!nota || r.NumeroNota.empty()) return;
        // The RPS text is the preferred base; when the note has none, its present NFS-e XML is
        // used.
        const std::string fonte = nota->XmlRps.empty() ? nota->GetXmlNfse() : nota->XmlRps;
        const std::string doc = MontarXmlNfseDoRps(fonte, r);
        if (doc.empty()) return;
        CarregarXmlNfse(nota, doc);
        SalvarXmlNfse(*nota);
        // Taken after the saving step, so that the summary shows the name the note has by then.
        s.NomeArq = nota->NomeArq;
    }

    // Carries the choice from Extra, in the preparing step, to UrlServico, when the transport is
    // created. A new request method has to call Extra, or the query of the previous operation
    // remains.
    std::string FParametroExtra;
};

class TREZoNFSeProviderIPM101 : public TREZoNFSeProviderIPM {
public:
    using TREZoNFSeProviderIPM::TREZoNFSeProviderIPM;
    void Configuracao() override {
        TREZoNFSeProviderIPM::Configuracao();
        // 1.01 identifies itself by the Authorization header. The connection does without the
        // certificate even when signing is on, while RequerCertificado keeps the value set by the
        // base.
        FConfigGeral.UseCertificateHTTP = false;
    }
    std::unique_ptr<TNFSeWClass> NovoEscritorXml(TNFSe& n) override { return TNFSeWClass::Criar<TNFSeW_IPM101>(*this, n); }
    std::unique_ptr<TNFSeRClass> NovoLeitorXml(TNFSe& n) override { return TNFSeRClass::Criar<TNFSeR_IPM101>(*this, n); }
    std::unique_ptr<TREZoNFSeXWebservice> NovoWebservice(TServicoNFSe s) override {
        return NovoWebserviceMembro<TREZoNFSeXWebserviceIPM101>(*this, s, UrlServico(s));
    }

protected:
    bool Versao101() const override { return true; }
};

// ---------------------------------------------------------------------------
// 2.04

class TNFSeW_IPM204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    std::string NomeClasse() const override { return "TNFSeW_IPM204"; }
    void Configuracao() override {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliquota = fkDe2;
        OcorrenciaInformacoesComplementares = 0;
        OcorrenciaCodigoPaisTomador = -1;
        TagTomador = "TomadorServico";
    }
};

class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    std::string NormatizarXml(std::string_view texto) override {
        // A carriage return can arrive as a character reference whose ampersand was escaped again,
        // which a parser would show as text; it becomes a line break here.
        return rtl::Trim(rtl::StringReplace(TNFSeR_ABRASFv2::NormatizarXml(texto), "&amp;#13;", "\r\n", rtl::rfReplaceAll));
    }

protected:
    // The Nfse may stand in a child "item".
    bool ExtrairNfse(const TNo& raiz) override {
        const TNo item = raiz.Child("item");
        // The wrapper counts when it really holds an Nfse; otherwise the base looks in the root as
        // usual.
        if (item.IsNull() || item.Child("Nfse").IsNull()) return TNFSeR_ABRASFv2::ExtrairNfse(raiz);
        return TNFSeR_ABRASFv2::ExtrairNfse(item);
    }
};

class TREZoNFSeXWebserviceIPM204 : public TREZoNFSeXWebserviceABRASFv2 {
public:
    using TREZoNFSeXWebserviceABRASFv2::TREZoNFSeXWebserviceABRASFv2;

    void DefinirCabecalhos(net::THttpHeaders& h) override {
        TREZoNFSeXWebserviceABRASFv2::DefinirCabecalhos(h);
        h.Set("Authorization", AutorizacaoBasica(*this));
    }
    std::string TratarXmlRetornado(const std::string& resposta) override {
        std::string t = Declaracao(UTF8(resposta));
        // Puts a code and a text in the ABRASF list of messages, so the reader needs no case of
        // its own for JSON or plain text.
        auto lista = [](const std::string& codigo, const std::string& msg) {
            return "<ListaMensagemRetorno><MensagemRetorno>" + Campo("Codigo", codigo) + Campo("Mensagem", msg) +
                   "<Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno>";
        };
        std::string codigo, msg;
        // The results are those used in TratarRetornoIPM, but here the code goes out as it came,
        // without the padding to five digits.
        switch (RetornoJson(t, codigo, msg)) {
            case 1: return lista(codigo, msg);
            case 0: return {};
            default: break;
        }
        t = RemoverCodigoHtml(Corpo(std::move(t)));
        // Plain text is the service's own message, as the family shows it
        // (error "999" with the text), in the list the ABRASF reader reads.
        if (t.find('<') == std::string::npos) return lista("999", rtl::Trim(t));
        // XML in IPM's own form, retorno with code and msg, is rebuilt as the ABRASF list. Should
        // the text not parse, it goes on unchanged.
        if (t.find("<retorno><msg>") != std::string::npos) {
            try {
                const xml::TXmlDocument d = xml::TXmlDocument::Parse(t);
                t = lista(d.Root().ChildText("code"), d.Root().ChildText("msg"));
            } catch (const std::exception&) {
            }
        }
        t = TratarRetorno(std::move(t), {Entidades, EComercial, Aparar});
        return rtl::Trim(rtl::StringReplace(t, "&amp;#13;", "\r\n", rtl::rfReplaceAll));
    }

protected:
    bool MontarChamada(TServicoNFSe s, const std::string&, const std::string& msg, TChamadaSoap& c) override {
        const char* resposta = nullptr;
        // Maps the service to the element of its answer; a service outside the list is refused
        // with false, and c stays untouched.
        switch (s) {
            case svRecepcionar: resposta = "EnviarLoteRpsResposta"; break;
            case svRecepcionarSincrono: resposta = "EnviarLoteRpsSincronoResposta"; break;
            case svGerarNFSe: resposta = "GerarNfseResposta"; break;
            case svConsultarLote: resposta = "ConsultarLoteRpsResposta"; break;
            case svConsultarNFSeRps: resposta = "ConsultarNFSePorRpsResposta"; break;
            case svConsultarNFSePorFaixa: resposta = "ConsultarNfseFaixaResposta"; break;
            case svConsultarNFSeServicoPrestado: resposta = "ConsultarNfseServicoPrestadoResposta"; break;
            case svCancelarNFSe: resposta = "CancelarNfseResposta"; break;
            case svSubstituirNFSe: resposta = "SubstituirNfseResposta"; break;
            default: return false;
        }
        // The message root's own name (prefix dropped) and its content.
        const size_t a = msg.find('<', msg.rfind("?>") == std::string::npos ? 0 : msg.rfind("?>"));
        // The search starts behind the XML declaration, if there is one. The name ends at a blank,
        // a slash or the end of the tag, so attributes stay out of it.
        const size_t fimNome = a == std::string::npos ? a : msg.find_first_of(" >/", a + 1);
        if (fimNome == std::string::npos) return false;
        std::string nome = msg.substr(a + 1, fimNome - a - 1);
        const size_t dois = nome.find(':');
        if (dois != std::string::npos) nome = nome.substr(dois + 1);
        const std::string conteudo = ElementoComTags(msg, nome);
        // The content lies between the end of the first tag and the last closing tag. A root
        // closed in itself has no closing tag, and its content is empty.
        const size_t b = conteudo.find('>'), e = conteudo.rfind("</");
        const std::string dentro =
            b == std::string::npos || e == std::string::npos || e < b ? std::string() : conteudo.substr(b + 1, e - b - 1);
        const std::string ns = NameSpaceCidade();
        c.Acao = ns + "#" + nome;
        // The root is written anew as "net:" plus its name, so its attributes and old prefix are
        // left behind.
        c.Corpo = Elemento("net:" + nome, dentro);
        c.NameSpaces = {DeclaracaoNS("net", ns)};
        c.Respostas = {"return", resposta};
        return true;
    }
};

class TREZoNFSeProviderIPM204 : public TREZoNFSeProviderABRASFv2 {
public:
    using TREZoNFSeProviderABRASFv2::TREZoNFSeProviderABRASFv2;
    void Configuracao() override {
        TREZoNFSeProviderABRASFv2::Configuracao();
        TConfigGeral& g = FConfigGeral;
        g.UseCertificateHTTP = false;
        g.Autenticacao.RequerLogin = true;
        g.SeparadorLinhas = "\r\n";
        g.Identificador.clear();
        g.FaixaExigeNumeroFinal = true;
        // The query of services taken is switched off, and MontarChamada has no case for it.
        g.ServicosDisponibilizados.ConsultarServicoTomado = false;
        FConfigWebServices.AtribVersao.clear();
        FConfigMsgDados.GerarPrestadorLoteRps = true;
        SchemasDisponiveis = false;
    }
    QUARV_CRIADORES_MEMBRO(TNFSeW_IPM204, TNFSeR_IPM204, TREZoNFSeXWebserviceIPM204)

protected:
    xml::TXmlNode NfseDoComp(const xml::TXmlNode& comp) const override {
        // Looks in the same place as ExtrairNfse of the reader: the Nfse may be in item, and a
        // change to one has to be made in the other.
        const xml::TXmlNode item = comp.Child("item");
        return !item.IsNull() && !item.Child("Nfse").IsNull() ? item.Child("Nfse") : comp.Child("Nfse");
    }
};

namespace membros {
void RegistrarIPM() {
    RegistrarClasseProvedor<TREZoNFSeProviderIPM>("TREZoNFSeProviderIPM");
    RegistrarClasseProvedor<TREZoNFSeProviderIPM101>("TREZoNFSeProviderIPM101");
    RegistrarClasseProvedor<TREZoNFSeProviderIPM204>("TREZoNFSeProviderIPM204");
}
}  // namespace membros

}  // namespace quarv::nfse
