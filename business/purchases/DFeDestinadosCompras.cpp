// The purchase entry and the received fiscal documents: an entry launched
// from a received NF-e, opened again from it, and the typed key that fetches
// the document from the national environment.
#include <memory>
#include <string>

#include "business/purchases/DFeDestinados.h"
#include "business/purchases/DadosCompras.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/AbrirCadastro.h"
#include "framework/Interfaces.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/InterfacesVendas.h"
#include "framework/UnitPesquisar.h"
#include "common/Progresso.h"
#include "common/TransacaoPropria.h"
#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/pcnRetConsSitNFe.h"
#include "fiscal/printouts/ImpressaoDACTEDados.h"
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"
#include "fiscal/printouts/ImpressaoDANFEDados.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Process.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace quarv {

namespace {

// The received document of a key: whether there is a row, its full XML and
// the entry made from it.
struct TDFeDaChave {
    bool Existe = false;
    // Empty when the row has no XML and also when there is no row; Existe tells the two apart.
    std::string XML;
    // NUMPEDIDO of an entry in COMPRAS that carries this key, or 0 when there is none.
    int Entrada = 0;
};

// Reads the row, its XML and its entry in one query inside NaTransacaoPropria, so the result is
// not tied to the list's own transaction. "first 1" is needed because the subquery must yield a
// single value even if two entries carry the same key. Existe true with an empty XML means the
// document is known but not downloaded, and ImportarNFePorChave branches on that state.
TDFeDaChave LerDFeDaChave(db::TIBDatabase* bd, const std::string& Chave) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        q.SQL().SetText("select DD.XML_DFE, (select first 1 CP.NUMPEDIDO from COMPRAS CP where CP.CHAVE_DFE = "
                        "DD.CHAVE_DFE) from DFE_DESTINADOS DD where DD.EMPRESA_ID = 1 and DD.CHAVE_DFE = :CHAVE_DFE");
        q.ParamByName("CHAVE_DFE")->SetAsString(Chave);
        q.ExecQuery();
        TDFeDaChave r;
        if (q.Eof()) return r;
        r.Existe = true;
        r.XML = q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString();
        r.Entrada = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger();
        return r;
    });
}

// Lets unique_ptr release the module through ui::Free instead of delete, also when an exception
// leaves the scope.
struct LiberarModulo {
    void operator()(TDMCadastro* m) const { ui::Free(m); }
};

struct LiberarProgressoDFe {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};

// The texts of the list's codes ("" outside their lists).
void TextoDoCodigo(db::TField& f, const std::vector<const char*>& textos) {
    // The list is captured by value because the handler runs long after the caller's temporary
    // vector is gone. The code is the index into it: for SITUACAO_DFE, 2 gives "Cancelado", while
    // 4 or a null (taken as -1) gives "".
    f.OnGetText = [textos](db::TField& c, std::string& texto, bool) {
        const int v = c.IsNull() ? -1 : c.AsInteger();
        texto = v >= 0 && v < static_cast<int>(textos.size()) ? textos[static_cast<size_t>(v)] : "";
    };
}

}  // namespace

// Builds the list of received documents in three steps: the fields, the SQL expression behind each
// one (Origin), and the query. The field names must match the query's column names, and each
// Origin must be usable in an "order by", since OrdenarDFeDestinados pastes it there.
void TDMCompras::definirDFeDestinados() {
    db::TIBDataSet& q = qryDFeDestinados;
    q.Name = "qryDFeDestinados";
    using db::TFieldType;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo) {
        return AdicionarCampo(q, nome, tipo, tamanho, rotulo);
    };
    campo("CHAVE_DFE", TFieldType::ftFixedChar, 44, "Chave da NF-e");
    // Only the displayed text is formatted; the field value stays as stored, which the filter on
    // DD.CNPJ relies on.
    campo("CNPJ", TFieldType::ftFixedChar, 14, "CNPJ do Emitente")->OnGetText = [](db::TField& c, std::string& t,
                                                                                    bool) {
        t = FormatarCPFCNPJ(rtl::Trim(c.AsString()));
    };
    campo("NOME_RAZAOSOCIAL", TFieldType::ftString, 120, "Nome do Emitente");
    campo("IE", TFieldType::ftString, 20, "IE");
    campo("MODELO", TFieldType::ftString, 2, "Modelo");
    campo("SERIE", TFieldType::ftInteger, 0, "Série");
    campo("NUMERO", TFieldType::ftInteger, 0, "Número");
    campo("DATA_EMISSAO", TFieldType::ftDate, 0, "Emissão");
    campo("TIPO", TFieldType::ftFixedChar, 1, "Tipo");
    campo("VALOR_TOTAL", TFieldType::ftBCD, 2, "Valor Total R$");
    TextoDoCodigo(*campo("SITUACAO_DFE", TFieldType::ftInteger, 0, "Situação"),
                  {"Autorizado", "Denegado", "Cancelado", "Encerrado"});
    // The position in the list is the stored code, so a new text may only be added at the end.
    TextoDoCodigo(*campo("SITUACAO_MANIFESTACAO", TFieldType::ftInteger, 0, "Manifestação"),
                  {"Sem manifestação", "Ciência", "Confirmação", "Desconhecimento", "Não realizada",
                   "Serviço em desacordo", "Desacordo cancelado"});
    campo("DATAHORA_INCLUSAO", TFieldType::ftDateTime, 0, "Inclusão");
    campo("NSU", TFieldType::ftLargeint, 0, "NSU");
    TextoDoCodigo(*campo("SITUACAO_INCLUSAO", TFieldType::ftInteger, 0, "Situação da inclusão"),
                  {"Não manifestado", "Manifestado", "Recusado", "Baixado"});
    // Not the document itself but a flag, 1 when the XML is stored and 0 when only the other data
    // is there. The XML is read by LerDFeDaChave for one key at a time, which keeps the list
    // light.
    campo("XML_DFE", TFieldType::ftInteger, 0, "XML");
    campo("NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido Nº")->DisplayFormat = "0000000";
    campo("TIPO_INTERESSE", TFieldType::ftInteger, 0, "Interesse")->OnGetText = [](db::TField& c, std::string& t,
                                                                                   bool) {
        t = c.IsNull() ? "" : c.AsInteger() == 0 ? "Destinada" : c.AsInteger() == 1 ? "Não-destinada" : "(desconhecido)";
    };
    // Gives each field the plain column as its origin. The assignments after the loop replace it
    // for computed columns and for NUMPEDIDO, which comes from COMPRAS, so they must stay after
    // it.
    for (int i = 0; i < q.FieldCount(); ++i) {
        db::TField& f = *q.Fields()[i];
        f.Origin = "DD." + f.FieldName();
    }
    // Model, series and number are cut out of the 44-character key: characters 21-22, 23-25 and
    // 26-34, counted from 1. The casts drop leading zeros and make sorting numeric, so "000000123"
    // becomes 123.
    q.FieldByName("MODELO")->Origin = "substring(DD.CHAVE_DFE from 21 for 2)";
    q.FieldByName("SERIE")->Origin = "cast(substring(DD.CHAVE_DFE from 23 for 3) as integer)";
    q.FieldByName("NUMERO")->Origin = "cast(substring(DD.CHAVE_DFE from 26 for 9) as integer)";
    q.FieldByName("XML_DFE")->Origin = "iif(DD.XML_DFE is null, 0, 1)";
    q.FieldByName("NUMPEDIDO")->Origin = "CP.NUMPEDIDO";
    // Each filter has a neutral value that switches it off: 0 for month, year, NSU and the two
    // "tem" flags, null for the date, and below 0 or above 200 for manifestation and interest. The
    // model has none and must be given. A null manifestation counts as 0. The left join keeps
    // documents without an entry, and repeats a document once per entry when several carry its
    // key. The "order by" must remain the last line on its own, because OrdenarDFeDestinados
    // overwrites that line.
    q.SelectSQL().SetText(
        "select DD.CHAVE_DFE, DD.CNPJ, DD.NOME_RAZAOSOCIAL, DD.IE, substring(DD.CHAVE_DFE from 21 for 2) MODELO,\n"
        "cast(substring(DD.CHAVE_DFE from 23 for 3) as integer) SERIE, cast(substring(DD.CHAVE_DFE from 26 for 9) as "
        "integer) NUMERO,\nDD.DATA_EMISSAO, DD.TIPO, DD.VALOR_TOTAL, DD.SITUACAO_DFE, DD.SITUACAO_MANIFESTACAO, "
        "DD.DATAHORA_INCLUSAO, DD.NSU,\nDD.SITUACAO_INCLUSAO, iif(DD.XML_DFE is null, 0, 1) XML_DFE, CP.NUMPEDIDO, "
        "DD.TIPO_INTERESSE\nfrom DFE_DESTINADOS DD\nleft join COMPRAS CP on (CP.CHAVE_DFE = DD.CHAVE_DFE)\n"
        "where (:MES = 0 or extract(MONTH from DD.DATA_EMISSAO) = :MES)\n"
        "and (:ANO = 0 or extract(YEAR from DD.DATA_EMISSAO) = :ANO)\n"
        "and DD.DATA_EMISSAO = coalesce(:DATA_EMISSAO, DD.DATA_EMISSAO)\n"
        "and (:temCNPJ_EMITENTE = 0 or DD.CNPJ = :CNPJ_EMITENTE)\n"
        "and (:temCHAVE_DFE = 0 or DD.CHAVE_DFE = :CHAVE_DFE)\n"
        "and (:SITUACAO_MANIFESTACAO < 0 or :SITUACAO_MANIFESTACAO > 200 or coalesce(DD.SITUACAO_MANIFESTACAO, 0) = "
        ":SITUACAO_MANIFESTACAO)\n"
        "and (:TIPO_INTERESSE < 0 or :TIPO_INTERESSE > 200 or DD.TIPO_INTERESSE = :TIPO_INTERESSE)\n"
        "and substring(DD.CHAVE_DFE from 21 for 2) = :MODELO\n"
        "and (:NSU = 0 or DD.NSU = :NSU)\n"
        "order by DD.NSU desc, DD.DATA_EMISSAO desc, DD.DATAHORA_INCLUSAO desc");
}

// Fills every parameter of the list's query, opens it and returns whether any row came back. Mes
// and Ano of 0, a Data of 0 or less and an empty CNPJ mean no restriction. Avisar only decides
// whether an empty result is announced.
bool TDMCompras::FiltrarDFeDestinados(const std::string& Modelo, int Mes, int Situacao, int Interesse,
                                      const std::string& CNPJ, rtl::TDateTime Data, int Ano, bool Avisar) {
    db::TIBDataSet& q = qryDFeDestinados;
    // Must be read before Close, since ChaveDFeAtual returns "" on a closed dataset and the
    // position would be lost.
    const std::string atual = ChaveDFeAtual();
    q.Close();
    // The first call finds no transaction and creates it. ReabrirDFeDestinados takes a missing
    // transaction as the sign that the list was never filtered.
    if (q.Database() != FBancoDados || !q.Transaction()) CriarTransacaoBD(q, FBancoDados);
    q.ParamByName("MES")->SetAsInteger(Mes);
    q.ParamByName("ANO")->SetAsInteger(Ano);
    if (Data > 0)
        q.ParamByName("DATA_EMISSAO")->SetAsDate(Data);
    else
        q.ParamByName("DATA_EMISSAO")->Clear();
    // The flag, not the CNPJ parameter, decides whether the filter applies, so an empty CNPJ is
    // not compared with the column.
    q.ParamByName("temCNPJ_EMITENTE")->SetAsInteger(CNPJ.empty() ? 0 : 1);
    q.ParamByName("CNPJ_EMITENTE")->SetAsString(CNPJ);
    // The key filter, and the NSU filter below, are part of the query but are kept neutral here.
    // They still need values, because the query names them.
    q.ParamByName("temCHAVE_DFE")->SetAsInteger(0);
    q.ParamByName("CHAVE_DFE")->SetAsString("");
    q.ParamByName("SITUACAO_MANIFESTACAO")->SetAsInteger(Situacao);
    q.ParamByName("TIPO_INTERESSE")->SetAsInteger(Interesse);
    q.ParamByName("MODELO")->SetAsString(Modelo);
    q.ParamByName("NSU")->SetAsInteger(0);
    q.Open();
    // Goes back to the document that was current. The result is not checked: a document excluded
    // by the new filter is no error.
    if (!atual.empty()) q.Locate("CHAVE_DFE", rtl::Variant(atual));
    if (q.IsEmpty() && Avisar) ui::MessageDlg("Nenhum registro selecionado", ui::mtWarning, ui::mbOK);
    return !q.IsEmpty();
}

// Prints with the same filter values as FiltrarDFeDestinados, but hands them to the report as
// parameters, so the list need not be open and its sort order is not passed on.
void TDMCompras::ImprimirDFeDestinados(const std::string& Modelo, int Mes, int Situacao, int Interesse,
                                       const std::string& CNPJ, rtl::TDateTime Data, int Ano) {
    TParametroArray p;
    AdicionarParametro(p, "MODELO", rtl::Variant(Modelo));
    AdicionarParametro(p, "MES", rtl::Variant(Mes));
    AdicionarParametro(p, "ANO", rtl::Variant(Ano));
    // A missing date travels as 0 here, not as null as in the list's query. DateOf cuts off the
    // time of day.
    AdicionarParametro(p, "DATA_EMISSAO", rtl::Variant::FromDate(Data > 0 ? rtl::DateOf(Data) : 0));
    AdicionarParametro(p, "CNPJCPF_EMITENTE", rtl::Variant(CNPJ));
    AdicionarParametro(p, "SITUACAO_MANIFESTACAO", rtl::Variant(Situacao));
    AdicionarParametro(p, "TIPO_INTERESSE", rtl::Variant(Interesse));
    DMRelatorio().Executar("DFeDestinados1", p, true, 1, false, TZoomRelatorio::LarguraPagina, {});
}

// Runs the query again to show changes made elsewhere, keeping the current document. No parameter
// is set here, so it depends on those left by the last FiltrarDFeDestinados and does nothing
// before the first one.
void TDMCompras::ReabrirDFeDestinados() {
    db::TIBDataSet& q = qryDFeDestinados;
    if (!q.Transaction()) return;
    const std::string atual = ChaveDFeAtual();
    q.Close();
    q.Open();
    if (!atual.empty()) q.Locate("CHAVE_DFE", rtl::Variant(atual));
}

// Sorts by a field by rewriting the last line of the query; asking for the same field again
// toggles the direction. With NUMERO the line becomes "order by cast(substring(DD.CHAVE_DFE from
// 26 for 9) as integer)", the second call appends " desc", and the third finds a different line
// and writes the ascending one again. An unknown field changes nothing.
void TDMCompras::OrdenarDFeDestinados(const std::string& Campo) {
    db::TIBDataSet& q = qryDFeDestinados;
    db::TField* f = q.FindField(Campo);
    if (!f) return;
    std::string origem = f->Origin;
    // Where an origin has a semicolon, only what follows the first one is used for sorting.
    if (const size_t p = origem.find(';'); p != std::string::npos) origem = origem.substr(p + 1);
    rtl::TStringList& sql = q.SelectSQL();
    const int ultima = sql.Count() - 1;
    std::string linha = "order by " + origem;
    if (rtl::Trim(sql[ultima]) == linha) linha += " desc";
    sql.SetStrings(ultima, linha);
    // Before the first filter only the text changes; the order then takes effect when the list is
    // opened.
    if (q.Transaction()) ReabrirDFeDestinados();
}

// Walks the list row by row. Text fields match on their beginning, ignoring case and outer blanks;
// other fields must match whole, so "12" finds number 12 but not 123. It returns false when the
// field is unknown or the list is closed or empty, and throws when no row matches.
bool TDMCompras::localizarDFeDesde(const std::string& Campo, const std::string& Valor, bool Proximo) {
    db::TIBDataSet& q = qryDFeDestinados;
    db::TField* f = q.FindField(Campo);
    if (!f || !q.Active() || q.IsEmpty()) return false;
    const bool texto = f->DataType() == db::TFieldType::ftString || f->DataType() == db::TFieldType::ftFixedChar;
    const std::string procurado = texto ? rtl::UpperCase(rtl::Trim(Valor)) : rtl::Trim(Valor);
    const db::TBookmark atual = q.Bookmark();
    auto confere = [&] {
        const std::string v = texto ? rtl::UpperCase(rtl::Trim(f->AsString())) : rtl::Trim(f->AsString());
        // rfind starting at position 0 can only match at the start, which makes it a prefix test.
        // An empty search text therefore matches the first text row looked at.
        return texto ? v.rfind(procurado, 0) == 0 : v == procurado;
    };
    // Stepping on first keeps "next" from finding the current row again. The search ends at the
    // last row and does not wrap round to the top.
    if (Proximo) q.Next(); else q.First();
    for (; !q.Eof(); q.Next())
        if (confere()) return true;
    // The scan has moved the cursor to the end, so the user's row is restored before the error is
    // raised.
    q.GotoBookmark(atual);
    throw rtl::Exception(rtl::Format("%s '%s' não localizado", {f->DisplayLabel(), Valor}));
}

void TDMCompras::LocalizarDFe(const std::string& Campo, const std::string& Valor) {
    // Stored before the search, so LocalizarProximoDFe can repeat it even if this one throws.
    FLocalizarDFeCampo = Campo;
    FLocalizarDFeValor = Valor;
    localizarDFeDesde(Campo, Valor, false);
}

void TDMCompras::LocalizarProximoDFe() {
    // No search has been made yet, so there is nothing to repeat.
    if (FLocalizarDFeCampo.empty()) return;
    localizarDFeDesde(FLocalizarDFeCampo, FLocalizarDFeValor, true);
}

// The key of the current row, or "" when the list is closed or empty. The methods that reopen the
// list use it to remember their place, so they must call it before Close.
std::string TDMCompras::ChaveDFeAtual() {
    db::TIBDataSet& q = qryDFeDestinados;
    return q.Active() && !q.IsEmpty() ? rtl::Trim(q.FieldByName("CHAVE_DFE")->AsString()) : std::string();
}

// Sends the same manifestation for each selected row, then reopens the list to show the new state.
// All keys are collected first, so the sending loop no longer depends on bookmarks or on the
// cursor. Bookmarks that are no longer valid are skipped.
void TDMCompras::ManifestarSelecionados(const std::vector<db::TBookmark>& Linhas, TManifestacaoDFe Tipo,
                                        const std::string& Texto) {
    db::TIBDataSet& q = qryDFeDestinados;
    std::vector<std::string> chaves;
    for (db::TBookmark b : Linhas)
        if (q.BookmarkValid(b)) {
            q.GotoBookmark(b);
            chaves.push_back(ChaveDFeAtual());
        }
    for (const std::string& c : chaves) DFeDestinados().ManifestarDFe(c, Tipo, Texto, true, true);
    ReabrirDFeDestinados();
}

// Downloads the selected documents one by one, with a confirmation first when two or more are
// selected. The row data is copied before the first download, because the error message needs it
// and the list should not be moved in between.
void TDMCompras::DownloadNFe(const std::vector<db::TBookmark>& Linhas) {
    db::TIBDataSet& q = qryDFeDestinados;
    if (Linhas.size() >= 2 &&
        !Confirmar("ATENÇÃO!\r\n\r\nNão é recomendado o uso deste método para download de múltiplos documentos, em "
                   "virtude de limitação de downloads por hora, por parte do Ambiente Nacional da NFe\r\nPara fazer "
                   "download de todos os documentos disponíveis use a opção \"Procurar\"\r\nSe você continuar pode ser "
                   "bloqueado por consumo indevido\r\n\r\nDeseja continuar?",
                   true))
        return;
    struct TLinha {
        std::string chave, cnpj, nome;
        rtl::TDateTime emissao = 0;
        rtl::Currency valor;
    };
    std::vector<TLinha> linhas;
    for (db::TBookmark b : Linhas)
        if (q.BookmarkValid(b)) {
            q.GotoBookmark(b);
            linhas.push_back({ChaveDFeAtual(), FormatarCPFCNPJ(rtl::Trim(q.FieldByName("CNPJ")->AsString())),
                              q.FieldByName("NOME_RAZAOSOCIAL")->AsString(), q.FieldByName("DATA_EMISSAO")->AsDateTime(),
                              q.FieldByName("VALOR_TOTAL")->AsCurrency()});
        }
    int baixadas = 0, erros = 0;
    for (const TLinha& l : linhas) {
        // The try is inside the loop so that one failure does not stop the others. A refusal by
        // the service shows its code and message at once; an exception goes to the log. Both count
        // as errors.
        try {
            int cStat = 0;
            std::string motivo;
            if (DFeDestinados().BaixarNFe(l.chave, cStat, motivo)) {
                ++baixadas;
                continue;
            }
            ++erros;
            ui::MessageDlg(rtl::Format("Download da NFe não pode ser processado\r\rChave da NFe: %s\rEmitente: %s - %s\r"
                                       "Data de emissão: %s\rValor da Nota R$ %.2f\r\rCódigo de retorno: %d\r"
                                       "Mensagem: %s",
                                       {l.chave, l.cnpj, l.nome, rtl::DateToStr(l.emissao), l.valor.ToDouble(), cStat, motivo}),
                           ui::mtError, ui::mbOK);
        } catch (const std::exception& e) {
            ++erros;
            quarv::GravarLog(rtl::Format("[E] DownloadNFe [%s]: %s", {rtl::SomenteNumeros(l.chave), e.what()}));
        }
    }
    ReabrirDFeDestinados();
    std::string resumo;
    // A single successful download gives no message. With three rows and one failure the summary
    // reports 2 downloaded and 1 error as a warning; if nothing was downloaded it is shown as an
    // error.
    if (baixadas > 1) resumo += rtl::Format("\r%d notas baixadas", {baixadas});
    if (erros > 0) resumo += rtl::Format("\r%d notas com erro no download", {erros});
    if (resumo.empty()) return;
    ui::MessageDlg("Processo concluído" + resumo,
                   erros == 0 ? ui::mtInformation : baixadas == 0 ? ui::mtError : ui::mtWarning, ui::mbOK);
}

// Opens the public consultation page for the current document in the system's default program.
// Model 55 uses the NF-e address, 57 and 67 the CT-e one; for other models, or a key without 44
// characters, nothing happens.
void TDMCompras::ConsultarChaveWeb() {
    const std::string chave = CaracteresChave(ChaveDFeAtual());
    if (chave.size() != 44) return;
    // Offset 20 counted from 0 is the same place as "from 21" in the SQL. The length test above
    // must come first, as substr throws when the offset lies beyond the end.
    const std::string modelo = chave.substr(20, 2);
    // The national portals' public complete-consultation pages.
    std::string endereco;
    if (modelo == "55")
        LerConfiguracao("nfe.url_consulta_web",
                        "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&"
                        "tipoConteudo=7PhJ+gAVw2g=&nfe={chave}",
                        true, endereco, FBancoDados);
    else if (modelo == "57" || modelo == "67")
        LerConfiguracao("cte.url_consulta_web",
                        "https://www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=completa&"
                        "tipoConteudo=mCK/KoCqru0=&cte={chave}",
                        true, endereco, FBancoDados);
    else
        return;
    endereco = rtl::Trim(endereco);
    if (rtl::LowerCase(endereco.substr(0, 8)) != "https://")
        throw rtl::Exception("Endereço de consulta inválido (somente https): " + endereco);
    os::OpenDocument(rtl::StringReplace(endereco, "{chave}", chave, rtl::rfReplaceAll | rtl::rfIgnoreCase));
}

// Loads the stored XML into the component for its model and shows the matching printout: 55 as
// DANFE, 57 and 67 as DACTE, 58 as DAMDFE. Other models show nothing. A document without XML must
// be downloaded first.
void TDMCompras::VisualizarDocumentoDFe() {
    const std::string chave = ChaveDFeAtual();
    const TDFeDaChave d = LerDFeDaChave(FBancoDados, chave);
    if (rtl::Trim(d.XML).empty()) throw rtl::Exception("XML do documento fiscal não localizado");
    // 2 is "Cancelado" in the list's texts. It comes from the list row, not from the XML, so it is
    // as recent as the last opening of the list.
    const bool cancelado = qryDFeDestinados.FieldByName("SITUACAO_DFE")->AsInteger() == 2;
    const std::string modelo = chave.substr(20, 2);
    TDFeDestinados& dfe = DFeDestinados();
    if (modelo == "55") {
        TREZoNFe& nfe = dfe.NFE();
        // The component belongs to DFeDestinados and is used again by later calls. It is emptied
        // before loading so that only this document is printed, and afterwards so that it does not
        // stay behind.
        nfe.NotasFiscais().Clear();
        nfe.NotasFiscais().LoadFromString(d.XML);
        ImpressaoDANFE().Visualizar(nfe, cancelado, {}, rtl::Currency());
        nfe.NotasFiscais().Clear();
    } else if (modelo == "57" || modelo == "67") {
        TREZoCTe& cte = dfe.CTE();
        cte.Conhecimentos().Clear();
        cte.Conhecimentos().LoadFromString(d.XML);
        ImpressaoDACTE().ImprimirConhecimento(cte, cancelado);
        cte.Conhecimentos().Clear();
    } else if (modelo == "58") {
        TREZoMDFe& mdfe = dfe.MDFE();
        mdfe.Manifestos().Clear();
        mdfe.Manifestos().LoadFromString(d.XML);
        ImpressaoDAMDFE().ImprimirManifesto(mdfe, cancelado);
        mdfe.Manifestos().Clear();
    }
}

// Returns the key so the caller can tell whether anything was copied; with no current row the
// clipboard keeps its content.
std::string TDMCompras::CopiarChaveDFe() {
    const std::string chave = ChaveDFeAtual();
    if (!chave.empty()) ui::Clipboard().SetAsText(chave);
    return chave;
}

void TDMCompras::ExportarXMLDFe() {
    const std::string chave = ChaveDFeAtual();
    const TDFeDaChave d = LerDFeDaChave(FBancoDados, chave);
    // Checked before the dialog opens, so the user is not asked for a file name when there is
    // nothing to write.
    if (rtl::Trim(d.XML).empty()) throw rtl::Exception("XML do documento fiscal não localizado");
    ui::TSaveDialog dlg;
    dlg.Title = "Exportar XML";
    dlg.Filter = "NFe (*-nfe.xml)|*-nfe.xml|Arquivo XML (*.xml)|*.xml|Todos os arquivos|*.*";
    dlg.DefaultExt = "-nfe.xml";
    dlg.InitialDir = DFeDestinados().NFE().Configuracoes().Arquivos().DownloadDFe.PathDownload;
    dlg.FileName = chave + "-nfe.xml";
    if (!dlg.Execute()) return;
    rtl::WriteFileBytes(dlg.FileName, d.XML);
}

// Asks the service for the document and compares the digest in its protocol with the given one. No
// answer or an empty digest in it gives false, so an empty Digest cannot match an empty reply.
bool TDMCompras::ConsultarDigestNFe(const std::string& Chave, const std::string& Digest) {
    TREZoNFe& nfe = DFeDestinados().NFE();
    TConfiguracoesNFe& cfg = nfe.Configuracoes();
    // Puts both settings back when the method ends, also when Consultar throws. The old values are
    // read in the initializer, so it must stand before the two assignments to false. The
    // configuration is shared with the other uses of this component.
    struct TRestaurar {
        TConfiguracoesNFe& c;
        bool geral, servicos;
        ~TRestaurar() {
            c.Geral().Salvar = geral;
            c.WebServices().Salvar = servicos;
        }
    } restaurar{cfg, cfg.Geral().Salvar, cfg.WebServices().Salvar};
    cfg.Geral().Salvar = false;
    cfg.WebServices().Salvar = false;
    nfe.Consultar(CaracteresChave(Chave));
    const auto& r = nfe.WebServices().Consulta.Retorno;
    return r && !rtl::Trim(r->protNFe.digVal).empty() &&
           rtl::UpperCase(rtl::Trim(r->protNFe.digVal)) == rtl::UpperCase(rtl::Trim(Digest));
}

// Lets the user pick the note, then links it through the overload below. Nothing happens unless
// the entry is being edited.
void TDMCompras::VincularNotaFiscal() {
    if (!EmEdicao()) return;
    int id = 0;
    if (EscolherNotaFiscal(FBancoDados, id)) VincularNotaFiscal(id);
}

// Links an existing note to the entry under edit. The id is written to both the entry and dstNF;
// model, series and number are copied to the entry only.
void TDMCompras::VincularNotaFiscal(int IDNotaFiscal) {
    if (!EmEdicao()) return;
    abrirPorEntrada(dstNF, true);
    if (dstNF.IsEmpty()) return;   // the entry is not stored yet
    struct {
        bool achou = false;
        std::string modelo, serie;
        int numero = 0;
    } nota;
    NaTransacaoPropria(FBancoDados, [&](db::TIBSQL& q) {
        q.SQL().SetText("select MODELO, SERIE, NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = :ID");
        q.ParamByName("ID")->SetAsInteger(IDNotaFiscal);
        q.ExecQuery();
        if (q.Eof()) return;
        nota.achou = true;
        nota.modelo = rtl::Trim(q.Fields(0)->AsString());
        nota.serie = rtl::Trim(q.Fields(1)->AsString());
        nota.numero = q.Fields(2)->AsInteger();
    });
    // Thrown before either dataset is touched, so an unknown id leaves the entry as it was.
    if (!nota.achou) throw rtl::Exception("Nenhum registro selecionado");
    dstNF.Edit();
    db::TDataSet& t = TabelaPrincipal;
    // These values join the edit already in progress and are not posted here, whereas the dstNF
    // row is posted at the end.
    t.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    t.FieldByName("MODELO")->SetAsString(nota.modelo);
    t.FieldByName("SERIE")->SetAsString(nota.serie);
    t.FieldByName("NOTAFISCAL")->SetAsInteger(nota.numero);
    dstNF.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    dstNF.Post();
}

// Needs a stored entry in browse state, since the note is generated from its NUMPEDIDO and not
// from values on screen. Without access to the notes form it throws before generating anything.
void TDMCompras::GerarNotaFiscal() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!t.Active() || t.IsEmpty() || t.State() != db::TDataSetState::dsBrowse) return;
    if (!ClasseFormNotasFiscais()) throw rtl::Exception(MsgSemPermissao);
    const std::string tipo = rtl::Trim(t.FieldByName("TIPO")->AsString());
    // The entry type selects the origin code: "RR" gives 7, "DV" gives 6, any other type 5.
    const int origem = tipo == "RR" ? 7 : tipo == "DV" ? 6 : 5;
    TNotaGeradaVenda nota;
    if (!GerarNotaOrigem(t.FieldByName("NUMPEDIDO")->AsInteger(), origem, nota)) return;
    // Rereads the entry's row so that it shows what the generation changed in the database, before
    // the note is opened.
    t.RefreshRecord();
    AbrirNotaGerada(nota);
}

// Starts a sale with this entry's items. Permission is checked before the sales module is created.
// The unit value goes to VALORUNIT, while GerarTransferencia, which is otherwise alike, puts it in
// PCUSTO.
void TDMCompras::GerarRepasse() {
    if (!TabelaPrincipal.Active() || db::InEditModes(TabelaPrincipal.State())) return;
    if (!ClasseFormDoMenu("SadasVendas1")) throw rtl::Exception(MsgSemPermissao);
    gerarDocumentoDosItens("SadasVendas1", ServicosVendas().CriarDMVendas(nullptr, FBancoDados, false),
                           "entradas.gerar_repasse.repetir_valor", "VALORUNIT");
}

void TDMCompras::GerarTransferencia() {
    if (!TabelaPrincipal.Active() || db::InEditModes(TabelaPrincipal.State())) return;
    if (!ClasseFormDoMenu("ransferncias1")) throw rtl::Exception(MsgSemPermissao);
    gerarDocumentoDosItens("ransferncias1", ServicosVendas().CriarDMTransferencias(nullptr, FBancoDados),
                           "entradas.gerar_transferencia.repetir_valor", "PCUSTO");
}

// Creates a new document in the given module, copies the entry's items into it and opens it in a
// modal form. It takes ownership of Modulo, which the caller must not use or free afterwards.
void TDMCompras::gerarDocumentoDosItens(const char* Item, TDMCadastro* Modulo, const char* ChaveRepetirValor,
                                        const char* CampoValor) {
    // Taken over before anything that can throw, so the module is released on every way out,
    // including after the modal form closes.
    std::unique_ptr<TDMCadastro, LiberarModulo> modulo(Modulo);
    const bool repetirValor = LerConfiguracaoBool(ChaveRepetirValor, false, true, FBancoDados);
    auto* destino = dynamic_cast<TDMCadastro1xN*>(modulo.get());
    // Also reached with a null Modulo, because dynamic_cast of null gives null.
    if (!destino) throw rtl::Exception(MsgSemPermissao);
    destino->Novo();
    // The walk moves the item table's cursor, so it runs inside percorrerItens instead of
    // directly.
    percorrerItens([&] {
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            db::TDataSet& i = destino->TabelaDetalhe;
            i.Append();
            i.FieldByName("PRODUTO")->SetAsString(TabelaDetalhe.FieldByName("PRODUTO")->AsString());
            i.FieldByName("QUANT")->SetAsFloat(TabelaDetalhe.FieldByName("QUANT")->AsFloat());
            i.FieldByName("UNIDADE")->SetAsString(TabelaDetalhe.FieldByName("UNIDADE")->AsString());
            // Off by default: then only product, quantity and unit are copied, and the prices are
            // left to the new document. The source is VALORUNIT whichever target field CampoValor
            // names.
            if (repetirValor) {
                i.FieldByName(CampoValor)->SetAsCurrency(TabelaDetalhe.FieldByName("VALORUNIT")->AsCurrency());
                i.FieldByName("VDESCONTO")->SetAsCurrency(TabelaDetalhe.FieldByName("VDESCONTO")->AsCurrency());
            }
            i.Post();
        }
    });
    AbrirCadastroModal(Item, *destino, false);
}

// Created on first use and then kept by this module, so all callers share one object with its
// components and settings.
TDFeDestinados& TDMCompras::DFeDestinados() {
    if (!FDFeDestinados) FDFeDestinados = std::make_unique<TDFeDestinados>(FBancoDados);
    return *FDFeDestinados;
}

// Imports the stored XML as an entry. With NovaEntrada it opens a new one, and silently does
// nothing if an edit is in progress; without it the import goes into the entry the caller already
// has open.
void TDMCompras::LancarEntradaDFe(const std::string& Chave, bool NovaEntrada) {
    if (NovaEntrada && EmEdicao()) return;
    const TDFeDaChave d = LerDFeDaChave(FBancoDados, Chave);
    // Comes before Novo, so a missing XML does not leave an empty new entry behind.
    if (rtl::Trim(d.XML).empty()) throw rtl::Exception("XML da NF-e não localizado");
    if (NovaEntrada) Novo();
    ImportarTextoNFe(d.XML, Chave + "-nfe.xml", true);
}

// Opens the entry made from a document, or launches one if none exists yet. An edit in progress is
// refused with an error here, because LancarEntradaDFe would just return without telling the user.
void TDMCompras::AbrirEntradaDoDFe(const std::string& Chave) {
    if (EmEdicao()) throw rtl::Exception("Dados em edição");
    const TDFeDaChave d = LerDFeDaChave(FBancoDados, Chave);
    if (!d.Existe) throw rtl::Exception("Documento fiscal não localizado");
    if (d.Entrada == 0) {
        LancarEntradaDFe(Chave, true);
        return;
    }
    if (!Localizar("NUMPEDIDO", std::to_string(d.Entrada)))
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Pedido Nº", std::to_string(d.Entrada)}));
}

// Goes from a typed key to a filled entry, asking the national environment only for what the
// database lacks. The row is read again after each request, since the answer is taken from the
// table and not from the call. A document whose XML is already stored goes straight to the import.
void TDMCompras::ImportarNFePorChave(const std::string& Chave) {
    const std::string chave = CaracteresChave(Chave);
    if (chave.size() != 44 || !ValidarChaveAcesso(chave)) throw rtl::Exception(rtl::Format("Chave '%s' inválida", {Chave}));
    TDFeDestinados& dfe = DFeDestinados();
    std::unique_ptr<TFProgresso, LiberarProgressoDFe> progresso(
        TFProgresso::Inicializar(rtl::Format("Consulta de NF-e destinada: %s", {chave}), 4, false));
    // Advances the bar by one of its 4 steps. The longest path calls it exactly four times; the
    // other messages use SetStatus alone, so the bar does not pass its total.
    auto passo = [&](const char* texto) {
        progresso->SetStatus(texto);
        progresso->IncProgresso();
    };
    passo("Localizando chave");
    TDFeDaChave d = LerDFeDaChave(FBancoDados, chave);
    if (!d.Existe) {
        passo("Consultando ambiente nacional");
        dfe.DistribuicaoDFePorChave(chave, true);
        d = LerDFeDaChave(FBancoDados, chave);
    }
    // Only the summary: the "Ciência" the authority asks for before it hands
    // the full document, then the document asked for again.
    if (d.Existe && rtl::Trim(d.XML).empty()) {
        passo("Enviando manifestação \"Ciência da operação\"");
        const int cStat = dfe.ManifestarDFe(chave, TManifestacaoDFe::Ciencia, "", false, false);
        // Taken as the deadline for "Ciência" having passed, as the message below says. If the
        // configuration allows it, the definitive "Confirmação" is sent in its place; otherwise
        // the user must do it. Other codes do not stop the import here: the second request
        // decides.
        if (cStat == 596) {
            if (!LerConfiguracaoBool("manifestacao_destinatario.confirmacao_automatica", true, true, FBancoDados))
                throw rtl::Exception("Não foi possível enviar a manifestação \"Ciência da operação\": Prazo expirado. "
                                     "Faça a manifestação definitiva e tente novamente.");
            progresso->SetStatus("Enviando manifestação \"Confirmação da operação\"");
            dfe.ManifestarDFe(chave, TManifestacaoDFe::Confirmacao, "", false, false);
        }
        passo("Aguardando para nova consulta");
        // Gives the authority time to process the manifestation before the document is requested
        // again; the wait is configurable and defaults to 1000.
        TDFeDestinados::Aguardar(
            LerConfiguracaoInt("manifestacao_destinatario.tempo_espera_apos_manifestacao", 1000, true, FBancoDados));
        progresso->SetStatus("Consultando ambiente nacional");
        dfe.DistribuicaoDFePorChave(chave, true);
        d = LerDFeDaChave(FBancoDados, chave);
    }
    // Catches every path that ended without a full document: a key still unknown after the
    // request, or one for which there is still only the summary.
    if (rtl::Trim(d.XML).empty()) {
        progresso->Hide();
        throw rtl::Exception("Ocorreu um erro ao fazer download da NFe");
    }
    progresso->SetStatus("Lançando entrada");
    // The import shows a progress window of its own.
    progresso.reset();
    // False because the import belongs in the entry the user is typing the key into, so no new one
    // is started.
    LancarEntradaDFe(chave, false);
}

}  // namespace quarv
