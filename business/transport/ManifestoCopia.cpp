// A manifest copied into a new one that the user completes and saves.
#include "business/transport/ManifestoDados.h"
#include "business/transport/RegrasDesligadas.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;

namespace {

// Values pass as variants, so one list of names serves columns of different types. Both datasets
// need each named column, and `para` must already be inserting or editing, as the callers arrange
// with Append() or Novo().
void copiarColunas(TDataSet& de, TDataSet& para, std::initializer_list<const char*> colunas) {
    for (const char* c : colunas) para.FieldByName(c)->SetAsVariant(de.FieldByName(c)->AsVariant());
}

// Each row of the source list appended to the new one with the columns, then
// what follows it (its own details).
template <class F>
void copiarLinhas(TDataSet& de, TDataSet& para, std::initializer_list<const char*> colunas, F depois) {
    // A source list that is not open gives no rows and is no error, so the new manifest's list
    // simply gets nothing from it.
    if (!de.Active()) return;
    for (de.First(); !de.Eof(); de.Next()) {
        para.Append();
        copiarColunas(de, para, colunas);
        para.Post();
        // Runs after Post and before the source moves on: both cursors stand on the same line, the
        // new one already posted, so details read from the source and appended to the target
        // belong together.
        depois();
    }
}

// For the lists that have no details of their own.
void copiarLinhas(TDataSet& de, TDataSet& para, std::initializer_list<const char*> colunas) {
    copiarLinhas(de, para, colunas, [] {});
}

}  // namespace

// Loads the current manifest into a second data module and uses this one as the target, since
// source and copy need their own cursors at the same time. The header goes first, then each list.
// The new header is not posted here.
void TDMManifesto::DuplicarMDFe() {
    // With no open manifest, or one being edited or inserted, it returns without a message, so
    // pending changes are neither copied nor lost.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.State() != db::TDataSetState::dsBrowse) return;
    if (!Confirmar("Os dados do manifesto atual serão copiados para um novo manifesto de documentos fiscais.\r\n\r\n"
                   "Confirma?"))
        return;
    // Read before Novo(), after which TabelaPrincipal stands on the new manifest and no longer on
    // the one to copy.
    const std::string id = TabelaPrincipal.FieldByName("ID")->AsString();
    TDMManifesto* origem = ui::New<TDMManifesto>(nullptr, FBancoDados);
    std::unique_ptr<TDMManifesto, void (*)(TDMManifesto*)> liberar(origem, [](TDMManifesto* m) { ui::Free(m); });
    // The copied values are taken as they are: the city and CPF/CNPJ rules
    // stay off until the copy ends, however it ends.
    TRegrasDesligadas desligadas;
    // These are the target's fields; the source module is only read, so its rules are left alone.
    for (TDataSet* d : std::initializer_list<TDataSet*>{&TabelaDetalhe, &dstCarregamento, &dstDescarregamento}) {
        desligadas.desligar(d->FieldByName("CIDADE"), true, false);
        desligadas.desligar(d->FieldByName("NOME_CIDADE"), true, true);
    }
    desligadas.desligar(dstMotoristas.FieldByName("CPF"), true, false);
    desligadas.desligar(dstVeiculos.FieldByName("PROP_CPFCNPJ"), true, false);
    // Checked before Novo(), so a manifest that cannot be found leaves the current one in place;
    // the second module is freed as the exception leaves.
    if (!origem->Localizar("ID", id)) throw rtl::Exception("Erro ao localizar o manifesto de documentos fiscais");
    TDataSet& o = origem->TabelaPrincipal;
    Novo();
    TDataSet& n = TabelaPrincipal;
    copiarColunas(o, n, {"TIPO_EMITENTE", "TIPO_TRANSPORTADOR", "MODALIDADE", "RNTRC"});
    // A blank category, or one of spaces only, is skipped, and the field keeps what Novo() left in
    // it.
    if (!rtl::Trim(o.FieldByName("CATEGORIA_VEICULAR")->AsString()).empty()) copiarColunas(o, n, {"CATEGORIA_VEICULAR"});
    copiarColunas(o, n,
                  {"MODELO", "SERIE", "UF_CARREGAMENTO", "UF_DESCARREGAMENTO", "DATAHORA_VIAGEM", "CANAL_VERDE",
                   "CARREGAMENTO_POSTERIOR", "TIPO_CARGA", "PRODUTO_PREDOMINANTE", "GTIN", "NCM"});
    // A place's postal code, or else its coordinates (whatever their sign).
    for (const auto& [cep, lat, lon] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"CEP_CARREGAMENTO", "LATITUDE_CARREGAMENTO", "LONGITUDE_CARREGAMENTO"},
             {"CEP_DESCARREGAMENTO", "LATITUDE_DESCARREGAMENTO", "LONGITUDE_DESCARREGAMENTO"}}) {
        // Punctuation alone does not count as a postal code: "01310-100" has digits and is copied
        // without the coordinates, while "-" has none and the coordinates are copied instead.
        if (!rtl::SomenteNumeros(o.FieldByName(cep)->AsString()).empty()) copiarColunas(o, n, {cep});
        else copiarColunas(o, n, {lat, lon});
    }
    copiarColunas(o, n, {"VALOR_TOTAL_CARGA", "TIPO_UNIDADE", "PESOB_TOTAL", "INFORMACOES_ADICIONAIS",
                         "INFORMACOES_COMPLEMENTARES"});
    // The emission is the moment of the copy, not the source's, on the clock of the company's
    // state. It is read once for both fields, so date and hour cannot fall on different sides of
    // midnight.
    const rtl::TDateTime agora = AgoraNoFuso(TParametros(FBancoDados).GetUF(), TTimeZoneConf());
    n.FieldByName("DATAHORA_EMISSAO")->SetAsDateTime(agora);
    n.FieldByName("HORA_EMISSAO")->SetAsDateTime(agora);

    copiarLinhas(origem->TabelaDetalhe, TabelaDetalhe,
                 {"CIDADE", "NOME_CIDADE", "UF", "DFE_CHAVE", "SEGCODBARRA_DFE", "REENTREGA"});
    copiarLinhas(origem->dstCarregamento, dstCarregamento, {"TIPO", "CIDADE", "NOME_CIDADE", "UF"});
    copiarLinhas(origem->dstDescarregamento, dstDescarregamento, {"TIPO", "CIDADE", "NOME_CIDADE", "UF"});
    copiarLinhas(origem->dstPercurso, dstPercurso, {"NUM_ORDEM", "UF"});
    copiarLinhas(origem->dstVeiculos, dstVeiculos,
                 {"RENAVAM", "PLACA", "TARA", "CAPACIDADE_KG", "CAPACIDADE_M3", "PROPRIEDADE", "TIPO", "TIPO_RODADO",
                  "TIPO_CARROCERIA", "UF", "PROP_EMITENTE", "PROP_CPFCNPJ", "PROP_RNTRC", "PROP_NOME", "PROP_IE",
                  "PROP_UF", "PROP_TIPO"});
    copiarLinhas(origem->dstMotoristas, dstMotoristas, {"CPF", "NOME"});
    copiarLinhas(origem->dstLacres, dstLacres, {"NUM_ORDEM", "NUM_LACRE"});
    TDataSet& pedagio = origem->dstValePedagio;
    // Written out instead of using copiarLinhas, because TIPO is copied only when filled and must
    // be set before the Post.
    for (pedagio.First(); pedagio.Active() && !pedagio.Eof(); pedagio.Next()) {
        dstValePedagio.Append();
        copiarColunas(pedagio, dstValePedagio,
                      {"NUM_ORDEM", "CNPJ_FORNECEDORA", "CPFCNPJ_PAGADOR", "NUM_COMPROVANTE", "VALOR"});
        if (!rtl::Trim(pedagio.FieldByName("TIPO")->AsString()).empty()) copiarColunas(pedagio, dstValePedagio, {"TIPO"});
        dstValePedagio.Post();
    }
    copiarLinhas(origem->dstCIOT, dstCIOT, {"ITEM", "CODIGO", "CPFCNPJ_RESPONSAVEL"});
    copiarLinhas(origem->dstContratantes, dstContratantes, {"CPF_CNPJ", "NOME", "DOC_ESTRANGEIRO"});
    // Each insurance line with its endorsements, each payment with its
    // components, instalments and bank row (the source's lists follow their
    // line as the cursor moves).
    copiarLinhas(origem->dstSeguro, dstSeguro,
                 {"ITEM", "RESPONSAVEL", "CPFCNPJ_RESPONSAVEL", "NOME_SEGURADORA", "CNPJ_SEGURADORA", "NUMERO_APOLICE"},
                 [&] {
                     // The target's endorsements do not follow by themselves: they are filtered
                     // again for the insurance line just posted, before any is appended.
                     filtrarSeguro();
                     copiarLinhas(origem->dstAverbacao, dstAverbacao, {"ITEM", "NUMERO_AVERBACAO"});
                 });
    copiarLinhas(origem->dstPagamento, dstPagamento,
                 {"ITEM", "CPF_CNPJ", "NOME", "DOC_ESTRANGEIRO", "VALOR_CONTRATO", "ALTO_DESEMPENHO", "TIPO_PAGAMENTO",
                  "VALOR_ADIANTAMENTO"},
                 [&] {
                     // As for the insurance: the new payment is current and its lists are filtered
                     // before components, instalments and bank row go in.
                     filtrarPagamento();
                     copiarLinhas(origem->dstComponentePagamento, dstComponentePagamento,
                                  {"SUBITEM", "TIPO", "DESCRICAO", "VALOR"});
                     copiarLinhas(origem->dstParcelasPagamento, dstParcelasPagamento,
                                  {"PARCELA", "DATA_VENCIMENTO", "VALOR"});
                     TDataSet& banco = origem->dstBancoPagamento;
                     banco.First();
                     // Only the first bank row is looked at, and its ITEM must be the payment's.
                     // ITEM was copied unchanged, so payment 2 takes a row with ITEM 2; a row with
                     // ITEM 1, or none, leaves it without bank data.
                     if (banco.Active() && !banco.Eof() &&
                         banco.FieldByName("ITEM")->AsInteger() == dstPagamento.FieldByName("ITEM")->AsInteger()) {
                         dstBancoPagamento.Append();
                         copiarColunas(banco, dstBancoPagamento, {"NUMBANCO", "AGENCIA", "CNPJ_IPEF", "CHAVE_PIX"});
                         dstBancoPagamento.Post();
                     }
                 });
}

}  // namespace quarv
