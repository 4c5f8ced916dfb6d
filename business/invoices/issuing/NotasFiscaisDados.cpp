/*
 * Builds and runs the data module of the fiscal notes: the header in TabelaPrincipal, its items in
 * TabelaDetalhe and the child tables around them. The constructor makes fields, selects and update
 * statements out of compact column lists; setting the database then binds the data sets to the
 * connection, loads FConfig and configures the NF-e and NFS-e components. When the header scrolls,
 * one query tells which child tables hold rows for the note, and the children are reopened on its
 * id, those known to be empty without a search. The highest item numbers found on loading feed the
 * numbers of new rows. Edits of the header run field handlers that share amounts over the items,
 * fill in a person's data from the document number or reorder the item columns.
 */
#include "business/invoices/issuing/NotasFiscaisDados.h"

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <vector>

#include "business/tax/ValorExato.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/nfse/ConfiguracaoNFSe.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "business/invoices/issuing/PessoaNota.h"
#include "business/invoices/issuing/ServicosFiscaisParametros.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "registers/CidadesDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "registers/parameters/ParametrosDados.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

// ---- Small routines ---------------------------------------------------------------

std::string NomeSituacaoNotaFiscal(int Situacao) {
    // The position in the table is the stored situation code, 0 to 6, so names may not be
    // reordered, and a name added at the end needs the bound below raised with it.
    static const char* const nomes[] = {"Normal",   "Cancelada",         "Inutilizada",            "Denegada",
                                        "Em edição", "Pendente de autorização", "Pendente de cancelamento"};
    // A code outside the table gives an empty string instead of a read past its end.
    return Situacao >= 0 && Situacao <= 6 ? nomes[Situacao] : std::string();
}

// From 1 up the weight is divided by 1000, so 2500 gives 2.5; a value below 1 comes back
// unchanged, as 0.75 does.
double PesoEmToneladas(double Peso) { return Peso >= 1 ? Peso / 1000 : Peso; }

// Puts the punctuation on a typed or imported document number. The count of letters and digits
// chooses the mask: exactly 14 make a CNPJ, anything else is treated as a CPF from its digits
// alone. So "ab345678000199" becomes "AB.345.678/0001-99" and "123456789" becomes
// "001.234.567-89". Punctuation already present is dropped first, so formatting a formatted number
// changes nothing.
std::string FormatarCPFCNPJNota(std::string_view Texto) {
    // An empty text has to stay empty: the zero padding below would turn it into a CPF of zeros,
    // and clearing the field would no longer be possible.
    if (Texto.empty()) return {};
    std::string alfa;
    for (char c : Texto)
        if (std::isalnum(static_cast<unsigned char>(c))) alfa += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Letters count towards the 14, because a CNPJ may hold them; they were raised to capitals
    // above so that the same number is spelled one way in comparisons.
    if (alfa.size() == 14)
        return alfa.substr(0, 2) + "." + alfa.substr(2, 3) + "." + alfa.substr(5, 3) + "/" + alfa.substr(8, 4) + "-" +
               alfa.substr(12, 2);
    std::string d;
    for (char c : Texto)
        if (c >= '0' && c <= '9') d += c;
    // A CPF that lost its leading zeros, as happens when it was kept as a number, gets them back
    // before it is cut into groups.
    if (d.size() < 11) d.insert(0, 11 - d.size(), '0');
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9);
}

namespace {

// A child data set of the note on the module's transaction, with cached
// updates: its fields, its select and its update statements.
void detalhe(db::TIBDataSet& d, db::TIBTransaction& tr, const char* nome, const std::string& tabela,
             const char* lista, const std::vector<std::string>& chaves, const std::string& select = {}) {
    d.Name = nome;
    d.SetTransaction(&tr);
    d.SetCachedUpdates(true);
    // The list adds the fields and gives back the names of the table's own columns. Those names
    // feed both the select and the update statements, so the two cannot drift apart.
    const std::vector<std::string> colunas = AdicionarCamposLista(d, lista);
    // The default select ends in its where clause, so a caller may append " order by" or a further
    // " and" condition. Data sets that join another table, or that are not found by the note's id,
    // pass their own select.
    d.SelectSQL().SetText(!select.empty() ? select
                                          : "select " + JuntarColunas(colunas) + " from " + tabela +
                                                " where ID_NOTAFISCAL = :ID_NOTAFISCAL");
    // The key columns decide which row an update or deletion hits, so they have to identify a
    // single row of the table.
    DefinirSQLAtualizacao(d, tabela, colunas, chaves);
    d.RefreshSQL().Clear();
}

// The read-only counterpart of detalhe: it takes no field list and gets no update statements. The
// connection is not set here; AoAlterarBancoDados does that, or the caller for a query made at run
// time.
void consulta(db::TIBQuery& q, db::TIBTransaction& tr, const char* nome, const std::string& sql) {
    q.Name = nome;
    q.SetTransaction(&tr);
    q.SQL().SetText(sql);
}

// Each entry is a column name with its type code and, for some types, a size or number of
// decimals. A leading = marks a value the select works out or takes from elsewhere, such as
// FATURA_LIQUIDO, which has no column to be written to. A field added here needs its column in
// GetSQLPrincipal too.
const char* const CamposNota =
    "ID_NOTAFISCAL:i SITUACAO:i NUMERO:b DATAEMISSAO:d HORAEMISSAO:h DATASAIDA:d HORASAIDA:h MODELO:s3 SERIE:s4 "
    "TIPO:s1 DESTINO_OPERACAO:i DESTINACAO_MERCADORIAS:i NFE_PRESENCA:i BASECALC_ICMS:n4 VALOR_ICMS:n4 "
    "BASECALC_ICMS_SUBST:n4 VALOR_ICMS_SUBST:n4 VALOR_TOTAL_PRODUTOS:n4 VALOR_TOTAL_SERVICOS:n2 VALOR_FRETE:n4 "
    "VALOR_SEGURO:n4 DESPESAS_ACESSORIAS:n4 VALOR_DESCONTO:n2 VALOR_TOTAL_IPI:n4 VALOR_TOTAL_IPI_DEVOLUCAO:n4 "
    "VALOR_TOTAL_ISSQN:n2 VALOR_TOTAL_PIS:n2 VALOR_TOTAL_COFINS:n2 VALOR_TOTAL_II:n2 VALOR_TOTAL_CREDITO_SN:n2 "
    "VALOR_ICMS_DESON:n4 REM_DESON_ICMS_VALOR_NF:i VALOR_FCP:n2 VALOR_FCP_ST:n2 VALOR_FCP_UF_DEST:n2 "
    "VALOR_ICMS_UF_DEST:n2 VALOR_ICMS_UF_REM:n2 BASECALC_QTD_ICMS_MONO:n4 VALOR_ICMS_MONO:n2 "
    "BASECALC_QTD_ICMS_MONO_RETEN:n4 VALOR_ICMS_MONO_RETEN:n2 BASECALC_QTD_ICMS_MONO_RET:n4 VALOR_ICMS_MONO_RET:n2 "
    "VALOR_TOTAL_NOTA:n4 TIPO_PAGAMENTO:i FRETE_POR_CONTA:i QUANT_VOLUMES_TRANSP:n4 ESPECIE_VOLUMES_TRANSP:s20 "
    "MARCA_VOLUMES:s20 NUMERO_VOLUMES:s20 PESO_BRUTO:n4 PESO_LIQUIDO:n4 NATUREZA_OPERACAO:s120 "
    "IE_SUBST_TRIBUTARIO:s20 CRT:i CODIGO_DESTINATARIO:i NOME_DESTINATARIO:s120 CPFCNPJ_DESTINATARIO:s18 "
    "IE_DESTINATARIO:s20 TIPO_IE_DESTINATARIO:i DOC_ESTRANGEIRO_DESTINATARIO:s20 SUFRAMA_DESTINATARIO:s9 "
    "LOGRADOURO_DESTINATARIO:s60 NUMERO_DESTINATARIO:s11 COMPLEMENTO_DESTINATARIO:s60 BAIRRO_DESTINATARIO:s60 "
    "CEP_DESTINATARIO:s10 MUNICIPIO_DESTINATARIO:s50 UF_DESTINATARIO:c2 TELEFONE_DESTINATARIO:s20 "
    "EMAIL_DESTINATARIO:s60 =TEM_LOCAL_ENTREGA:i LOCAL_EMBARQUE:s50 UF_EMBARQUE:c2 LOCAL_DESPACHO:s60 "
    "DADOS_ADICIONAIS:m MENSAGEM_CORPONOTA:m NFE_FINALIDADE:i NFE_TIPO_EMISSAO:i NFE_CHAVE:s44 NFE_RECIBO:s40 "
    "NFE_PROTOCOLO_AUTORIZACAO:s40 NFE_DATAHORA_AUTORIZACAO:t NFE_PROTOCOLO_CANCELAMENTO:s40 "
    "NFE_DATAHORA_CANCELAMENTO:t NFE_PROTOCOLO_EPEC:s40 NFE_DATAHORA_EPEC:t FATURA_NUMERO:s11 FATURA_TIPO:i "
    "FATURA_DESCRICAO_TIPO:s40 FATURA_SUBTOTAL:n2 FATURA_DESCONTO:n2 =FATURA_LIQUIDO:n2 =VINC_CF:i RPS_SERIE:s5 "
    "RPS_NUMERO:b REPOSITORIO_ID:i NFE_CANCELAMENTO_XML_ID:i NFE_EPEC_XML_ID:i NFSE_MUNICIPIO:i NFSE_PROVEDOR:s40";

// The item columns before and after the unit price (a run-time field).
const char* const CamposItemAntes =
    "ID_NOTAFISCAL:i ITEM:i COD_ITEM:s16 DESCRICAO:s120 GTIN:s14 CODIGO_BARRAS:s30 NUMERO_SERIE:s20 CFOP:i "
    "CLASS_FISCAL:s20 EX_IPI:s3 QUANTIDADE:n4 UNIDADE:s6";
// The order of the entries matters on screen as well: it gives the order of the item fields, which
// OrdemColunasItens takes as its starting point before moving the columns that depend on the
// regime.
const char* const CamposItemDepois =
    "ICMS:n4 IPI:n4 II:n4 PIS:n4 COFINS:n4 VALOR_DESCONTO:n4 VALOR_FRETE:n4 VALOR_SEGURO:n4 VALOR_DESPESAS:n4 "
    "VALOR_TOTAL:n2 ICMS_CST:s3 ICMS_MODALIDADE_BC:i ICMS_REDUCAO_BC:f ICMS_BASECALC:n4 ICMS_DIFERIMENTO:f "
    "VALOR_ICMS:n2 VALOR_ICMS_OPERACAO:n2 VALOR_ICMS_DIFERIDO:n2 ICMS_BASECALC_FCP:n4 ICMS_DIFERIMENTO_FCP:f "
    "ICMS_FCP:n4 VALOR_ICMS_FCP:n2 VALOR_ICMS_FCP_DIFERIDO:n2 VALOR_ICMS_FCP_EFETIVO:n2 ICMS_MOTIVO_DESON:i "
    "VALOR_ICMS_DESON:n2 CEST:s7 ICMS_MODALIDADE_BC_ST:i ICMS_MARGEM_ST:f ICMS_REDUCAO_BC_ST:f ICMS_BASECALC_ST:n4 "
    "ICMS_ST:n4 VALOR_ICMS_ST:n2 ICMS_BASECALC_FCP_ST:n4 ICMS_FCP_ST:n4 VALOR_ICMS_FCP_ST:n2 ICMS_MOTIVO_DESON_ST:i "
    "VALOR_ICMS_DESON_ST:n2 IPI_CST:s3 IPI_BASECALC:n4 VALOR_IPI:n2 IPI_COD_ENQ:s3 II_BASECALC:n2 VALOR_II:n2 "
    "PIS_CST:s2 COFINS_CST:s2 PIS_BASECALC:n4 COFINS_BASECALC:n4 VALOR_PIS:n2 VALOR_COFINS:n2 FUNRURAL_BASECALC:n2 "
    "VALOR_FUNRURAL:n2 FUNRURAL:n4 CSOSN:i CREDITO_SN:n4 VALOR_CREDITO_SN:n4 INFORMACOES_ADICIONAIS:m "
    "CARGA_TRIBUTARIA:n4 COD_BENEFICIO_FISCAL:s10 SOMAR_TOTAL:i PERC_DEVOLUCAO:f VALOR_IPI_DEVOLUCAO:n2 "
    "PEDCOMPRA_NUMERO:s15 PEDCOMPRA_ITEM:i "
    // Shown on the item, kept in the side tables (written by their writers).
    "=ICMS_BASECALC_UF_DEST:n2 =ICMS_BASECALC_FCP_UF_DEST:n2 =ICMS_FCP_UF_DEST:n4 =ICMS_UF_DEST:n4 "
    "=ICMS_INTERESTADUAL:n4 =ICMS_PART_UF_DEST:f =VALOR_FCP_UF_DEST:n2 =VALOR_ICMS_UF_DEST:n2 =VALOR_ICMS_UF_REM:n2 "
    "=ICMS_BASECALC_QTD_MONO:n4 =ICMS_ADREM:n4 =VALOR_ICMS_MONO_OP:n2 =ICMS_MONO_DIFERIMENTO:f "
    "=VALOR_ICMS_MONO_DIF:n2 =VALOR_ICMS_MONO:n2 =ICMS_BASECALC_QTD_MONO_RETEN:n4 =ICMS_ADREM_RETEN:n4 "
    "=VALOR_ICMS_MONO_RETEN:n2 =ICMS_RED_ALIQ_ADREM:f =ICMS_MOTIVO_RED_ALIQ_ADREM:i =ICMS_BASECALC_QTD_MONO_RET:n4 "
    "=ICMS_ADREM_RET:n4 =VALOR_ICMS_MONO_RET:n2 =NUMERO_ADICAO:i =SEQ_ITEM_ADICAO:i =COD_FABRICANTE_ADICAO:s60 "
    "=DESCONTO_ADICAO:n2 =DRAWBACK:s11 =EXPORTA_REGISTRO:s12 =EXPORTA_CHAVE_NFE:s44 =EXPORTA_QUANTIDADE:n4 "
    "=TEM_IMPORTACAO:i =TEM_ADICAO:i =TEM_EXPORTACAO:i =TEM_ICMS_UF_DEST:i =TEM_ICMS_MONOFASICO:i =TEM_TRIBUTAVEL:i "
    "=CST_CSOSN:s4";

// After the item's own columns (see sqlItens): the side tables' columns and
// the marks of the item's side rows.
const char* const SQLItensLados =
    ", UD.ICMS_BASECALC_UF_DEST, UD.ICMS_BASECALC_FCP_UF_DEST, UD.ICMS_FCP_UF_DEST, UD.ICMS_UF_DEST\n"
    ", UD.ICMS_INTERESTADUAL, UD.ICMS_PART_UF_DEST, UD.VALOR_FCP_UF_DEST, UD.VALOR_ICMS_UF_DEST, UD.VALOR_ICMS_UF_REM\n"
    ", MO.ICMS_BASECALC_QTD_MONO, MO.ICMS_ADREM, MO.VALOR_ICMS_MONO_OP, MO.ICMS_DIFERIMENTO ICMS_MONO_DIFERIMENTO\n"
    ", MO.VALOR_ICMS_MONO_DIF, MO.VALOR_ICMS_MONO, MO.ICMS_BASECALC_QTD_MONO_RETEN, MO.ICMS_ADREM_RETEN\n"
    ", MO.VALOR_ICMS_MONO_RETEN, MO.ICMS_RED_ALIQ_ADREM, MO.ICMS_MOTIVO_RED_ALIQ_ADREM, MO.ICMS_BASECALC_QTD_MONO_RET\n"
    ", MO.ICMS_ADREM_RET, MO.VALOR_ICMS_MONO_RET\n"
    ", AD.NUMERO NUMERO_ADICAO, AD.SEQ_ITEM SEQ_ITEM_ADICAO, AD.COD_FABRICANTE COD_FABRICANTE_ADICAO\n"
    ", AD.DESCONTO DESCONTO_ADICAO, coalesce(AD.DRAWBACK, EX.DRAWBACK) DRAWBACK\n"
    ", EX.NUMERO_REGISTRO EXPORTA_REGISTRO, EX.CHAVE_NFE EXPORTA_CHAVE_NFE, EX.QUANTIDADE EXPORTA_QUANTIDADE\n"
    ", IIF(EXISTS(SELECT 1 FROM ITENSNF_IMPORTACAO X WHERE X.ID_NOTAFISCAL = I.ID_NOTAFISCAL AND "
    "X.ITEM_NOTAFISCAL = I.ITEM), 1, 0) TEM_IMPORTACAO\n"
    ", IIF(AD.ID_NOTAFISCAL IS NULL, 0, 1) TEM_ADICAO\n"
    ", IIF(EX.ID_NOTAFISCAL IS NULL, 0, 1) TEM_EXPORTACAO\n"
    ", IIF(UD.ID_NOTAFISCAL IS NULL, 0, 1) TEM_ICMS_UF_DEST\n"
    ", IIF(MO.ID_NOTAFISCAL IS NULL, 0, 1) TEM_ICMS_MONOFASICO\n"
    ", IIF(EXISTS(SELECT 1 FROM ITENSNF_TRIBUTAVEL X WHERE X.ID_NOTAFISCAL = I.ID_NOTAFISCAL AND X.ITEM = I.ITEM), "
    "1, 0) TEM_TRIBUTAVEL\n";
// The same marks for a note none of whose items has a side row; the side
// columns are left out, so their fields read null as the joins give them.
const char* const SQLItensSemLados =
    ", 0 TEM_IMPORTACAO, 0 TEM_ADICAO, 0 TEM_EXPORTACAO, 0 TEM_ICMS_UF_DEST, 0 TEM_ICMS_MONOFASICO, 0 TEM_TRIBUTAVEL\n";
// The note's regime (:CRT_NOTA, as the note's row was read) tells a CST
// from a CSOSN.
const char* const SQLItensCSTCSOSN =
    ", IIF(coalesce(cast(:CRT_NOTA as integer), 3) <> 1 or "
    "substring(I.ICMS_CST from 2 for 2) in ('02', '15', '53', '61'), I.ICMS_CST, lpad(cast(I.CSOSN as varchar(4)), 4, "
    "'0')) CST_CSOSN\n"
    "from ITENS_NOTAFISCAL I\n";
// An item may have several additions or export rows. The joins take just the row numbered 1, since
// otherwise the item would come back once per side row and be counted more than once. The marks
// TEM_ADICAO and TEM_EXPORTACAO therefore speak of row 1, while TEM_IMPORTACAO and TEM_TRIBUTAVEL
// are tested with exists and need no join.
const char* const SQLItensJuncoes =
    "left join ITENSNF_ICMS_UF_DEST UD on (UD.ID_NOTAFISCAL = I.ID_NOTAFISCAL and UD.ITEM = I.ITEM)\n"
    "left join ITENSNF_ICMS_MONOFASICO MO on (MO.ID_NOTAFISCAL = I.ID_NOTAFISCAL and MO.ITEM = I.ITEM)\n"
    "left join ITENSNF_IMPORTACAO_ADICAO AD on (AD.ID_NOTAFISCAL = I.ID_NOTAFISCAL and AD.ITEM_NOTAFISCAL = I.ITEM "
    "and AD.ITEM_IMPORTACAO = 1 and AD.ITEM = 1)\n"
    "left join ITENSNF_EXPORTACAO EX on (EX.ID_NOTAFISCAL = I.ID_NOTAFISCAL and EX.ITEM_NOTAFISCAL = I.ITEM and "
    "EX.ITEM = 1)\n";
// The where clause follows the joins, so it can serve the select with the side tables and the one
// without them.
const char* const SQLItensFim =
    "where I.ID_NOTAFISCAL = :ID_NOTAFISCAL\n"
    "order by I.ITEM";

// The item select: the item's columns, then the side tables' and the marks;
// without the side tables, the marks alone.
// An empty item text reads as null, so that its blob is not opened: most
// items have none, and opening a blob per row cost about as much as reading
// all the row's other columns.
std::string sqlItens(const std::vector<std::string>& Colunas, bool ComLados) {
    std::string r = "select ";
    for (size_t i = 0; i < Colunas.size(); ++i) {
        if (i) r += ", ";
        // The alias gives the computed text the column's own name back, which is the name its
        // field is read by.
        r += Colunas[i] == "INFORMACOES_ADICIONAIS" ? "nullif(I.INFORMACOES_ADICIONAIS, '') INFORMACOES_ADICIONAIS"
                                                    : "I." + Colunas[i];
    }
    r += "\n";
    r += ComLados ? SQLItensLados : SQLItensSemLados;
    // This piece closes the column list and opens the from clause. What adds columns must stand
    // before it, and the joins, which need the alias I, after it.
    r += SQLItensCSTCSOSN;
    if (ComLados) r += SQLItensJuncoes;
    return r + SQLItensFim;
}

// NF_ENTREGA and NF_RETIRADA have the same columns, so one list describes both and one handler,
// cpfCnpjLocalValidate, can fill either.
const char* const CamposLocal =
    "ID_NOTAFISCAL:i CPF_CNPJ:s18 NOME:s120 LOGRADOURO:s60 NUMERO:s11 COMPLEMENTO:s60 BAIRRO:s60 CEP:s10 "
    "CIDADE:s50 UF:c2";

// The update statement finding its row by the key column's value as it is
// now rather than as it was read.
std::string chaveAtual(std::string sql, const std::string& coluna) {
    // For the column ITEM the text sought is "ITEM = :OLD_ITEM", which becomes "ITEM = :ITEM".
    // Other key columns, such as ID_NOTAFISCAL, keep their old-value parameters.
    const std::string lida = coluna + " = :OLD_" + coluna;
    // The search starts at the where clause, so that an assignment in the set part is left alone.
    // In a statement with no where clause nothing is found, and the text goes back unchanged.
    for (size_t p = sql.find(lida, sql.find(" where ")); p != std::string::npos; p = sql.find(lida, p + 1)) {
        const size_t fim = p + lida.size();
        // Only a whole match counts: the character before must be a space, which rules out a
        // longer column name ending in this one, and the character after must not continue the
        // parameter's name.
        const bool inteira = sql[p - 1] == ' ' && (fim == sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[fim])) || sql[fim] == '_'));
        if (inteira) return sql.replace(p, lida.size(), coluna + " = :" + coluna);
    }
    return sql;
}

}  // namespace

// ---- The module ---------------------------------------------------------------------

TDMNotasFiscais::TDMNotasFiscais(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno),
      FNFe(std::make_unique<TREZoNFe>()),
      FNFSe(std::make_unique<nfse::TREZoNFSeX>()) {
    SetName("DMNotasFiscais");
    // The documents are signed while the certificate is in force at the module's instant.
    FNFe->SSL().Agora = [this] { return Agora(); };
    FNFSe->SSL().Agora = [this] { return Agora(); };
    // The fields, statements and handlers are built once, here. The connection reaches the data
    // sets in AoAlterarBancoDados, which can therefore run again for another database without
    // rebuilding them.
    prepararDataSets();
}

// Defaulted here, where TREZoNFe and TREZoNFSeX are complete types, because the unique_ptr members
// need the complete types to delete the components.
TDMNotasFiscais::~TDMNotasFiscais() = default;

// The select of the header, left without a where clause so that a condition can be appended, as
// prepararDataSets does with the key. Anything added must keep the end of the text open for that.
std::string TDMNotasFiscais::GetSQLPrincipal() {
    // Three columns are worked out: TEM_LOCAL_ENTREGA is 1 when NF_ENTREGA has a row for the note,
    // FATURA_LIQUIDO is subtotal less discount, so 100.00 and 8.00 give 92.00, and VINC_CF is 1
    // when at least one item has CFOP 5929 or 6929. The recipient's name is cast to 120 characters
    // to fit the s120 field declared for it.
    return "select ID_NOTAFISCAL\n, SITUACAO\n, NUMERO\n, DATAEMISSAO\n, HORAEMISSAO\n, DATASAIDA\n, HORASAIDA\n"
           ", MODELO\n, SERIE\n, TIPO\n, DESTINO_OPERACAO\n, DESTINACAO_MERCADORIAS\n, NFE_PRESENCA\n"
           ", BASECALC_ICMS\n, VALOR_ICMS\n, BASECALC_ICMS_SUBST\n, VALOR_ICMS_SUBST\n, VALOR_TOTAL_PRODUTOS\n"
           ", VALOR_TOTAL_SERVICOS\n, VALOR_FRETE\n, VALOR_SEGURO\n, DESPESAS_ACESSORIAS\n, VALOR_DESCONTO\n"
           ", VALOR_TOTAL_IPI\n, VALOR_TOTAL_IPI_DEVOLUCAO\n, VALOR_TOTAL_ISSQN\n, VALOR_TOTAL_PIS\n"
           ", VALOR_TOTAL_COFINS\n, VALOR_TOTAL_II\n, VALOR_TOTAL_CREDITO_SN\n, VALOR_ICMS_DESON\n"
           ", REM_DESON_ICMS_VALOR_NF\n, VALOR_FCP\n, VALOR_FCP_ST\n, VALOR_FCP_UF_DEST\n, VALOR_ICMS_UF_DEST\n"
           ", VALOR_ICMS_UF_REM\n, BASECALC_QTD_ICMS_MONO\n, VALOR_ICMS_MONO\n, BASECALC_QTD_ICMS_MONO_RETEN\n"
           ", VALOR_ICMS_MONO_RETEN\n, BASECALC_QTD_ICMS_MONO_RET\n, VALOR_ICMS_MONO_RET\n, VALOR_TOTAL_NOTA\n"
           ", TIPO_PAGAMENTO\n, FRETE_POR_CONTA\n, QUANT_VOLUMES_TRANSP\n, ESPECIE_VOLUMES_TRANSP\n"
           ", MARCA_VOLUMES\n, NUMERO_VOLUMES\n, PESO_BRUTO\n, PESO_LIQUIDO\n, NATUREZA_OPERACAO\n"
           ", IE_SUBST_TRIBUTARIO\n, CRT\n, CODIGO_DESTINATARIO\n, cast(NOME_DESTINATARIO as VARCHAR(120)) "
           "NOME_DESTINATARIO\n, CPFCNPJ_DESTINATARIO\n, IE_DESTINATARIO\n, TIPO_IE_DESTINATARIO\n"
           ", DOC_ESTRANGEIRO_DESTINATARIO\n, SUFRAMA_DESTINATARIO\n, LOGRADOURO_DESTINATARIO\n"
           ", NUMERO_DESTINATARIO\n, COMPLEMENTO_DESTINATARIO\n, BAIRRO_DESTINATARIO\n, CEP_DESTINATARIO\n"
           ", MUNICIPIO_DESTINATARIO\n, UF_DESTINATARIO\n, TELEFONE_DESTINATARIO\n, EMAIL_DESTINATARIO\n"
           ", IIF(EXISTS(SELECT ID_NOTAFISCAL FROM NF_ENTREGA WherE ID_NOTAFISCAL = NOTASFISCAIS.ID_NOTAFISCAL), 1, "
           "0) TEM_LOCAL_ENTREGA\n, LOCAL_EMBARQUE\n, UF_EMBARQUE\n, LOCAL_DESPACHO\n, DADOS_ADICIONAIS\n"
           ", MENSAGEM_CORPONOTA\n, NFE_FINALIDADE\n, NFE_TIPO_EMISSAO\n, NFE_CHAVE\n, NFE_RECIBO\n"
           ", NFE_PROTOCOLO_AUTORIZACAO\n, NFE_DATAHORA_AUTORIZACAO\n, NFE_PROTOCOLO_CANCELAMENTO\n"
           ", NFE_DATAHORA_CANCELAMENTO\n, NFE_PROTOCOLO_EPEC\n, NFE_DATAHORA_EPEC\n, FATURA_NUMERO\n"
           ", FATURA_TIPO\n, FATURA_DESCRICAO_TIPO\n, FATURA_SUBTOTAL\n, FATURA_DESCONTO\n"
           ", FATURA_SUBTOTAL - FATURA_DESCONTO FATURA_LIQUIDO\n"
           ", IIF(EXISTS(SELECT ID_NOTAFISCAL FROM ITENS_NOTAFISCAL WHERe ID_NOTAFISCAL = NOTASFISCAIS.ID_NOTAFISCAL "
           "AND CFOP IN (5929, 6929)), 1, 0) VINC_CF\n, RPS_SERIE\n, RPS_NUMERO\n, REPOSITORIO_ID\n"
           ", NFE_CANCELAMENTO_XML_ID\n, NFE_EPEC_XML_ID\n, NFSE_MUNICIPIO\n, NFSE_PROVEDOR\nfrom NOTASFISCAIS";
}

// The steps depend on each other: fields come first, because the statements are made from the
// column names they give back and the handlers find them by name. The changes to the side tables'
// update statements come after detalhe has written them, and the product queries derived from
// qryProduto come after its text is set.
void TDMNotasFiscais::prepararDataSets() {
    // The note.
    const std::vector<std::string> colunasNota = AdicionarCamposLista(TabelaPrincipal, CamposNota);
    TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->Tag = 1;
    TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->Origin = "NOTASFISCAIS.ID_NOTAFISCAL";
    // These three are results of the select with no column behind them, so a value typed into them
    // could not be saved.
    for (const char* c : {"TEM_LOCAL_ENTREGA", "FATURA_LIQUIDO", "VINC_CF"}) TabelaPrincipal.FieldByName(c)->ReadOnly = true;
    // Besides the update statements the header gets a select by key, which allows a single note to
    // be read again, as Desistir does after a cancelled edit.
    DefinirSQLAtualizacao(TabelaPrincipal, "NOTASFISCAIS", colunasNota, {"ID_NOTAFISCAL"},
                          GetSQLPrincipal() + "\nwhere ID_NOTAFISCAL = :ID_NOTAFISCAL");
    // The id is drawn when the note is created, not when it is written. The child rows copy it in
    // their own OnNewRecord, which happens before the note reaches the database.
    TabelaPrincipal.GeneratorField = {"GEN_NOTASFISCAIS_ID", "ID_NOTAFISCAL", 1,
                                      db::TIBGeneratorApplyEvent::gaeOnNewRecord};
    TField* f = TabelaPrincipal.FieldByName("CPFCNPJ_DESTINATARIO");
    // The mask goes on before the value is validated, so the search in PESSOAS runs with the
    // punctuated number, whichever way it was typed.
    f->OnSetText = [](TField& c, const std::string& t) { c.SetAsString(FormatarCPFCNPJNota(t)); };
    f->OnValidate = [this](TField& c) { cpfCnpjDestinatarioValidate(c); };
    // The regime decides whether the CST or the CSOSN columns matter, so the item columns are put
    // in order again as soon as it changes, not just on loading.
    TabelaPrincipal.FieldByName("CRT")->OnChange = [this](TField&) { OrdenarColunasItens(); };
    // A header amount typed is shared over the rows; only the discount is
    // limited to each row's total.
    TabelaPrincipal.FieldByName("VALOR_DESCONTO")->OnChange = [this](TField&) {
        RateioValor("VALOR_DESCONTO", "VALOR_DESCONTO", true, "VALOR_DESCONTO");
    };
    TabelaPrincipal.FieldByName("VALOR_FRETE")->OnChange = [this](TField&) {
        RateioValor("VALOR_FRETE", "VALOR_FRETE", false, "VALOR_FRETE");
    };
    TabelaPrincipal.FieldByName("VALOR_SEGURO")->OnChange = [this](TField&) {
        RateioValor("VALOR_SEGURO", "VALOR_SEGURO", false, "VALOR_SEGURO");
    };
    TabelaPrincipal.FieldByName("DESPESAS_ACESSORIAS")->OnChange = [this](TField&) {
        // The header and the items name this amount differently: DESPESAS_ACESSORIAS above,
        // VALOR_DESPESAS in the rows.
        RateioValor("DESPESAS_ACESSORIAS", "VALOR_DESPESAS", false, "VALOR_DESPESAS");
    };
    LigarRegrasCabecalho();
    // The text shown joins code and name, as in "1-Cancelada"; a null situation shows nothing. The
    // stored value stays the number.
    TabelaPrincipal.FieldByName("SITUACAO")->OnGetText = [](TField& c, std::string& t, bool) {
        t = c.IsNull() ? std::string() : std::to_string(c.AsInteger()) + "-" + NomeSituacaoNotaFiscal(c.AsInteger());
    };

    // The items: never added on screen; their unit price is a run-time field.
    std::vector<std::string> colunasItem = AdicionarCamposLista(TabelaDetalhe, CamposItemAntes);
    // Created between the two lists so that the unit price stands between UNIDADE and ICMS in the
    // order of the fields. It does not pass through AdicionarCamposLista, hence the name added by
    // hand on the next line; without it the price would be neither read nor written.
    criarCampoValorUnitario();
    colunasItem.push_back("VALOR_UNITARIO");
    for (const std::string& c : AdicionarCamposLista(TabelaDetalhe, CamposItemDepois)) colunasItem.push_back(c);
    TabelaDetalhe.FieldByName("ID_NOTAFISCAL")->Visible = false;
    // Both as the select's lines give them back.
    TabelaDetalhe.SelectSQL().SetText(sqlItens(colunasItem, false));
    // Kept as read back from the data set, not as built, because abrirItens compares this text
    // with the current one, and a difference in line ends alone would make it set the select
    // again.
    FSQLItensSemLados = TabelaDetalhe.SelectSQL().Text();
    TabelaDetalhe.SelectSQL().SetText(sqlItens(colunasItem, true));
    FSQLItens = TabelaDetalhe.SelectSQL().Text();
    // abrirItens goes back and forth between the two selects as notes with and without side rows
    // are browsed.
    TabelaDetalhe.SetKeepPreviousStatement(true);
    DefinirSQLAtualizacao(TabelaDetalhe, "ITENS_NOTAFISCAL", colunasItem, {"ID_NOTAFISCAL", "ITEM"});
    TabelaDetalhe.RefreshSQL().Clear();
    // Only an XML import, which sets FImportandoXML, may insert item rows. Any other attempt, such
    // as moving past the last row of a grid, ends in Abort, the exception that shows no message.
    TabelaDetalhe.BeforeInsert = [this](TDataSet&) {
        if (!FImportandoXML) rtl::Abort();
    };

    db::TIBTransaction& tr = TRLocal;
    detalhe(dstServicos, tr, "dstServicos", "SERVICOS_NOTAFISCAL",
            "ID_NOTAFISCAL:i ITEM:i COD_ITEM:s16 DESCRICAO:s120 NCM:s8 TIPO_SERVICO:i CNAE_LST:s7 NBS:s9 CFOP:i "
            "QUANTIDADE:n4 UNIDADE:s6 VALOR_UNITARIO:n4 VALOR_TOTAL:n2 VALOR_DESCONTO:n2 ISSQN_TIPOTRIB:i "
            "BASE_CALCULO:n2 ISS:f VALOR_ISS:n2 PIS_CST:s2 PIS_BASECALC:n2 PIS:f VALOR_PIS:n2 COFINS_CST:s2 "
            "COFINS_BASECALC:n2 COFINS:f VALOR_COFINS:n2 INSS:f VALOR_INSS:n2 IR:f VALOR_IR:n2 CSLL:f VALOR_CSLL:n2 "
            "VALOR_FRETE:n2 VALOR_SEGURO:n2 VALOR_DESPESAS:n2 CIDADE_OCORRENCIA:s50 UF_OCORRENCIA:c2 "
            "CARGA_TRIBUTARIA:n4 SOMAR_TOTAL:i INFORMACOES_ADICIONAIS:m PISCOFINS_TIPOTRIB:i PEDCOMPRA_NUMERO:s15 "
            "PEDCOMPRA_ITEM:i",
            {"ID_NOTAFISCAL", "ITEM"});
    dstServicos.SelectSQL().Add(" order by ITEM");
    detalhe(dstParcelas, tr, "dstParcelas", "PARCELAS_NOTAFISCAL",
            "ID_NOTAFISCAL:i NUM_PARCELA:i NUMERO:s30 DATA_VENCTO:d VALOR:n4", {"ID_NOTAFISCAL", "NUM_PARCELA"});
    dstParcelas.SelectSQL().Add(" order by NUM_PARCELA");
    detalhe(dstPagamentos, tr, "dstPagamentos", "NF_PAGAMENTOS",
            "ID_NOTAFISCAL:i ITEM:i TIPO_PAGAMENTO:i FORMA_PAGAMENTO:s2 DESCRICAO:s60 VALOR:n2 VALOR_TROCO:n2 "
            "CNPJ_OPERADORA_CARTAO:s14 BANDEIRA_CARTAO:s2 CODIGO_AUTORIZACAO_CARTAO:s128",
            {"ID_NOTAFISCAL", "ITEM"});
    dstPagamentos.SelectSQL().Add(" order by ITEM");
    // Two data sets share NOTASFISCAIS_TEXTOS, and each adds its own condition to this select.
    // Type, title and body belong to TEXTOS and are there to be shown, so their fields are marked
    // with = and the updates touch just the link between note and text.
    const std::string sqlTextos =
        "select NT.ID_NOTAFISCAL, NT.TEXTO, TX.TIPO, TX.TITULO, TX.TEXTO TX_TEXTO from NOTASFISCAIS_TEXTOS NT "
        "join TEXTOS TX on (TX.CODIGO = NT.TEXTO) where NT.ID_NOTAFISCAL = :ID_NOTAFISCAL and ";
    const char* camposTextos = "ID_NOTAFISCAL:i TEXTO:i =TIPO:i =TITULO:s40 =TX_TEXTO:m";
    detalhe(dstInfoComplementar, tr, "dstInfoComplementar", "NOTASFISCAIS_TEXTOS", camposTextos,
            {"ID_NOTAFISCAL", "TEXTO"}, sqlTextos + "TX.TIPO = 0");
    // Besides the texts of type 1, this set takes in a text of another type when the note has
    // adjustments for it, since the adjustments are kept per text. A text of type 0 with
    // adjustments is thus read by both sets.
    detalhe(dstObservacoes, tr, "dstObservacoes", "NOTASFISCAIS_TEXTOS", camposTextos, {"ID_NOTAFISCAL", "TEXTO"},
            sqlTextos + "(TX.TIPO = 1 or exists(select 1 from NOTASFISCAIS_TEXTOS_AJUSTES A where A.ID_NOTAFISCAL = "
                        "NT.ID_NOTAFISCAL and A.TEXTO = NT.TEXTO))");
    // The texts on offer: a null SITUACAO counts as 1, so a text that was given none is still
    // listed.
    consulta(qyInfoComplementar, tr, "qyInfoComplementar",
             "select CODIGO, TITULO, TEXTO from TEXTOS where TIPO = 0 and coalesce(SITUACAO, 1) = 1 order by TITULO");
    consulta(qyObservacoes, tr, "qyObservacoes",
             "select CODIGO, TITULO, TEXTO from TEXTOS where TIPO = 1 and coalesce(SITUACAO, 1) = 1 order by TITULO");
    detalhe(dstNFProcessos, tr, "dstNFProcessos", "NF_PROCESSOS", "ID_NOTAFISCAL:i NUMERO:s30 ORIGEM:i",
            {"ID_NOTAFISCAL", "NUMERO"});
    detalhe(dstNFDA, tr, "dstNFDA", "NF_DA",
            "ID_NOTAFISCAL:i ITEM:i CODIGO_DA:i UF:c2 NUMERO:s15 AUTENTICACAO:s80 VALOR:n2 DATA_VENCIMENTO:d "
            "DATA_PAGAMENTO:d",
            {"ID_NOTAFISCAL", "ITEM"});
    // The person's name comes through a left join, so a referenced document without a PESSOA still
    // appears, with the name empty. The name is not written back.
    detalhe(dstNFDF, tr, "dstNFDF", "NF_DF",
            "ID_NOTAFISCAL:i ITEM:i TIPO:i EMITENTE:i PESSOA:i =NOME_RAZAOSOCIAL:s120 CODIGO_MODELO:s2 SERIE:s3 "
            "SUBSERIE:s11 NUMERO:i DATA_EMISSAO:d",
            {"ID_NOTAFISCAL", "ITEM"},
            "select DF.ID_NOTAFISCAL, DF.ITEM, DF.TIPO, DF.EMITENTE, DF.PESSOA, P.NOME_RAZAOSOCIAL, DF.CODIGO_MODELO, "
            "DF.SERIE, DF.SUBSERIE, DF.NUMERO, DF.DATA_EMISSAO from NF_DF DF left join PESSOAS P on (P.CODIGO = "
            "DF.PESSOA) where DF.ID_NOTAFISCAL = :ID_NOTAFISCAL order by DF.ITEM");
    detalhe(dstNFCF, tr, "dstNFCF", "NF_CF",
            "ID_NOTAFISCAL:i ITEM:i CODIGO_MODELO:s2 SERIE_ECF:s20 CAIXA_ECF:i NUMERO:i DATA_EMISSAO:d",
            {"ID_NOTAFISCAL", "ITEM"});
    detalhe(dstNFNFe, tr, "dstNFNFe", "NF_NFE", "ID_NOTAFISCAL:i CHAVE_NFE:s44", {"ID_NOTAFISCAL", "CHAVE_NFE"});
    // This table is keyed by model, series and number instead of the note's id, so it does not go
    // through reabrirNota; AbrirNFECodigo sets the three parameters.
    detalhe(dstNFECodigo, tr, "dstNFECodigo", "NFE_CODIGO", "MODELO:s3 SERIE:s4 NUMERO:i CODIGO:i DV:s1",
            {"MODELO", "SERIE", "NUMERO"},
            "select MODELO, SERIE, NUMERO, CODIGO, DV from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE and "
            "NUMERO = :NUMERO");
    detalhe(dstCC, tr, "dstCC", "NF_CC",
            "ID_NOTAFISCAL:i NUMERO:i DATA:d TEXTO_CORRECAO:m TEXTO_ACENTUADO:i VERSAO:s15 PROTOCOLO_AUTORIZACAO:s40 "
            "DATAHORA_AUTORIZACAO:t CC_XML:m",
            {"ID_NOTAFISCAL", "NUMERO"});
    dstCC.SelectSQL().Add(" order by NUMERO");
    detalhe(dstAjustesBenInc, tr, "dstAjustesBenInc", "NOTASFISCAIS_TEXTOS_AJUSTES",
            "ID_NOTAFISCAL:i TEXTO:i ITEM:i COD_AJUSTE:s10 DESCRICAO_COMPLEMENTAR:s340 COD_ITEM:s16 BASECALC_ICMS:n2 "
            "ALIQ_ICMS:n4 VALOR_ICMS:n2 VALOR_OUTROS:n2",
            {"ID_NOTAFISCAL", "TEXTO", "ITEM"});
    consulta(tblAjustesICMS, tr, "tblAjustesICMS",
             "select CODIGO, DESCRICAO, UF, DATA_INICIAL, DATA_FINAL from TIPO_AJUSTE_ICMS where UF = :UF "
             "order by CODIGO");
    // The import document is reached through the purchases tied to the note. When there are
    // several, the one with the lowest NUMPEDIDO is taken.
    consulta(qyImportacao, tr, "qyImportacao",
             "select first 1 D.* from DOC_IMPORTACAO D join COMPRAS C on (C.NUMPEDIDO = D.NUMPEDIDO) "
             "where C.ID_NOTAFISCAL = :ID_NOTAFISCAL order by C.NUMPEDIDO");
    detalhe(dstLocalEntrega, tr, "dstLocalEntrega", "NF_ENTREGA", CamposLocal, {"ID_NOTAFISCAL"});
    detalhe(dstLocalRetirada, tr, "dstLocalRetirada", "NF_RETIRADA", CamposLocal, {"ID_NOTAFISCAL"});
    for (db::TIBDataSet* d : {&dstLocalEntrega, &dstLocalRetirada}) {
        TField* c = d->FieldByName("CPF_CNPJ");
        c->OnSetText = [](TField& x, const std::string& t) { x.SetAsString(FormatarCPFCNPJNota(t)); };
        c->OnValidate = [this](TField& x) { cpfCnpjLocalValidate(x); };
    }
    detalhe(dstTransportador, tr, "dstTransportador", "NF_TRANSPORTADOR",
            "ID_NOTAFISCAL:i ITEM:i NOME:s120 CPF_CNPJ:s18 IE:s20 ENDERECO:s50 BAIRRO:s60 CEP:s10 CIDADE:s50 UF:c2 "
            "PLACA_VEICULO:s8 RNTRC_VEICULO:s20 UF_PLACAVEICULO:c2 PLACA_VEICULO2:s8 RNTRC_VEICULO2:s20 "
            "UF_PLACAVEICULO2:c2 PLACA_VEICULO3:s8 RNTRC_VEICULO3:s20 UF_PLACAVEICULO3:c2 TIPO_ENVIO:i "
            "PERMITE_AUTORIZAR:i SEQUENCIAL_EVENTO:i PROTOCOLO_AUTORIZACAO:s40 DATAHORA_AUTORIZACAO:t REPOSITORIO_ID:i",
            {"ID_NOTAFISCAL", "ITEM"});
    dstTransportador.SelectSQL().Add(" order by ID_NOTAFISCAL, ITEM");
    {
        TField* c = dstTransportador.FieldByName("CPF_CNPJ");
        // The carrier has its own handler because a text of blanks has to clear the field.
        c->OnSetText = [this](TField& x, const std::string& t) { cpfCnpjTransportadorSetText(x, t); };
        // Unlike the recipient and the delivery and pick-up places, the carrier is not looked up
        // in PESSOAS here. The number just has to be valid, and it may be left empty.
        c->OnValidate = [](TField& x) {
            if (!x.AsString().empty() && !CPFCNPJValido(x.AsString())) throw rtl::Exception("CPF/CNPJ inválido");
        };
    }
    detalhe(dstIntermediador, tr, "dstIntermediador", "NF_INTERMEDIADOR",
            "ID_NOTAFISCAL:i IDENTIFICADOR:s60 CPF_CNPJ:s18 NOME:s120", {"ID_NOTAFISCAL"});
    dstIntermediador.FieldByName("CPF_CNPJ")->OnSetText = [](TField& x, const std::string& t) {
        x.SetAsString(FormatarCPFCNPJNota(t));
    };
    detalhe(dstRetencao, tr, "dstRetencao", "NF_RETENCAO",
            "ID_NOTAFISCAL:i BASECALC_INSS:n2 VALOR_INSS:n2 BASECALC_IRRF:n2 VALOR_IRRF:n2 VALOR_CSLL:n2 "
            "VALOR_PIS:n2 VALOR_COFINS:n2",
            {"ID_NOTAFISCAL"});
    // The stored XML is found by its own id, which the header keeps in REPOSITORIO_ID.
    // ID_NOTAFISCAL comes from the join back to the notes and is not a column of this table.
    detalhe(dstRepositorioXML, tr, "dstRepositorioXML", "REPOSITORIO_XML",
            "ID:i NOME_ARQUIVO:s260 TIPO_ARMAZENAMENTO:i TIPO_SCHEMA:i ARQUIVO_XML:x CRC:c15 =ID_NOTAFISCAL:i", {"ID"},
            "select R.ID, R.NOME_ARQUIVO, R.TIPO_ARMAZENAMENTO, R.TIPO_SCHEMA, R.ARQUIVO_XML, R.CRC, N.ID_NOTAFISCAL "
            "from REPOSITORIO_XML R left join NOTASFISCAIS N on (N.REPOSITORIO_ID = R.ID) where R.ID = :REPOSITORIO_ID");
    // Drawing the id as the row is created makes it known before the row is written, so the note
    // can refer to it in the same operation.
    dstRepositorioXML.GeneratorField = {"GEN_REPOSITORIO_XML_ID", "ID", 1, db::TIBGeneratorApplyEvent::gaeOnNewRecord};
    detalhe(dstItensImportacao, tr, "dstItensImportacao", "ITENSNF_IMPORTACAO",
            "ID_NOTAFISCAL:i ITEM_NOTAFISCAL:i ITEM:i NUMERO_DOCUMENTO:s12 DATA_REGISTRO:d LOCAL_DESEMBARACO:s60 "
            "UF_DESEMBARACO:c2 DATA_DESEMBARACO:d VIA_TRANSPORTE:i VALOR_AFRMM:n2 TIPO_INTERMEDIO:i "
            "CNPJ_ADQUIRENTE:s14 UF_ADQUIRENTE:c2 COD_EXPORTADOR:s20",
            {"ID_NOTAFISCAL", "ITEM_NOTAFISCAL", "ITEM"});
    detalhe(dstItensImportacaoAdicao, tr, "dstItensImportacaoAdicao", "ITENSNF_IMPORTACAO_ADICAO",
            "ID_NOTAFISCAL:i ITEM_NOTAFISCAL:i ITEM_IMPORTACAO:i ITEM:i NUMERO:i SEQ_ITEM:i COD_FABRICANTE:s60 "
            "DESCONTO:n2 DRAWBACK:s11",
            {"ID_NOTAFISCAL", "ITEM_NOTAFISCAL", "ITEM_IMPORTACAO", "ITEM"});
    detalhe(dstItensExportacao, tr, "dstItensExportacao", "ITENSNF_EXPORTACAO",
            "ID_NOTAFISCAL:i ITEM_NOTAFISCAL:i ITEM:i DRAWBACK:s11 NUMERO_REGISTRO:s12 CHAVE_NFE:s44 QUANTIDADE:n4",
            {"ID_NOTAFISCAL", "ITEM_NOTAFISCAL", "ITEM"});
    detalhe(dstItensICMSUFDest, tr, "dstItensICMSUFDest", "ITENSNF_ICMS_UF_DEST",
            "ID_NOTAFISCAL:i ITEM:i ICMS_BASECALC_UF_DEST:n2 ICMS_BASECALC_FCP_UF_DEST:n2 ICMS_FCP_UF_DEST:n4 "
            "ICMS_UF_DEST:n4 ICMS_INTERESTADUAL:n4 ICMS_PART_UF_DEST:f VALOR_FCP_UF_DEST:n2 VALOR_ICMS_UF_DEST:n2 "
            "VALOR_ICMS_UF_REM:n2",
            {"ID_NOTAFISCAL", "ITEM"});
    detalhe(dstItensTributavel, tr, "dstItensTributavel", "ITENSNF_TRIBUTAVEL",
            "ID_NOTAFISCAL:i ITEM:i GTIN:s14 CODIGO_BARRAS:s30 QUANTIDADE:f UNIDADE:s6 VALOR_UNITARIO:f",
            {"ID_NOTAFISCAL", "ITEM"});
    detalhe(dstItensICMSMonofasico, tr, "dstItensICMSMonofasico", "ITENSNF_ICMS_MONOFASICO",
            "ID_NOTAFISCAL:i ITEM:i ICMS_BASECALC_QTD_MONO:n4 ICMS_ADREM:n4 VALOR_ICMS_MONO_OP:n2 ICMS_DIFERIMENTO:f "
            "VALOR_ICMS_MONO_DIF:n2 VALOR_ICMS_MONO:n2 ICMS_BASECALC_QTD_MONO_RETEN:n4 ICMS_ADREM_RETEN:n4 "
            "VALOR_ICMS_MONO_RETEN:n2 ICMS_RED_ALIQ_ADREM:f ICMS_MOTIVO_RED_ALIQ_ADREM:i ICMS_BASECALC_QTD_MONO_RET:n4 "
            "ICMS_ADREM_RET:n4 VALOR_ICMS_MONO_RET:n2",
            {"ID_NOTAFISCAL", "ITEM"});
    // The per-item rows follow their item's number: when a renumbered item
    // is written the database carries its rows to the new number (their
    // references cascade on update). So their deletions go before the items
    // are written, while the stored numbers still hold, and a changed row is
    // found at the number its item has now.
    for (const TLinhaItem& l : linhasPorItem()) {
        l.DataSet->ApplyDeletionsFirst = true;
        // Say item 3 becomes item 2 and its export row was also changed. Writing the item first
        // moves the stored row to 2, so the update has to look for ITEM_NOTAFISCAL = 2; with the
        // value as read it would look for 3 and find no row.
        l.DataSet->ModifySQL().SetText(chaveAtual(l.DataSet->ModifySQL().Text(), l.Coluna));
    }
    detalhe(dstGuiaTransitoAgro, tr, "dstGuiaTransitoAgro", "ITENSNF_GUIATRANSITO_AGRO",
            "ID_NOTAFISCAL:i ITEM:i TIPO:i UF_EMISSAO:c2 NUMERO:s9 SERIE:s9", {"ID_NOTAFISCAL", "ITEM"});
    // The transit guide is one row per note: the select takes ITEM 1, and the OnNewRecord below
    // gives a new row that same number, so a saved guide is found again.
    dstGuiaTransitoAgro.SelectSQL().Add(" and ITEM = 1");
    detalhe(dstDefensivoAgro, tr, "dstDefensivoAgro", "ITENSNF_DEFENSIVO_AGRO",
            "ID_NOTAFISCAL:i ITEM:i NUMERO_RECEITUARIO:s30 CPF_EMITENTE:s14", {"ID_NOTAFISCAL", "ITEM"});
    dstDefensivoAgro.SelectSQL().Add(" order by ID_NOTAFISCAL, ITEM");
    consulta(qrySeriacao, tr, "qrySeriacao",
             "select * from SERIACAO where CODIGO = :PRODUTO and NUMERO_SERIE = :NUMERO_SERIE");
    // The left joins give one row per product, and the columns COMBUSTIVEL, ARMAMENTO, MEDICAMENTO
    // and VEICULO tell with 1 or 0 whether the product has that kind of record. Other queries are
    // derived by cutting and replacing "from PRODUTOS P " and "P.CODIGO = :CODIGO" in this text,
    // so both pieces must keep their exact wording.
    consulta(qryProduto, tr, "qryProduto",
             "select P.CODIGO, P.PESOLIQ, P.PESOBRUTO, PV.TIPO TIPO_VEICULO, PV.CODIGO_COR, PV.COR, "
             "PV.CODIGO_COR_DENATRAN, PV.POTENCIA, PV.CM3, PV.CM3_USUAL, PV.TIPO_COMBUSTIVEL, PV.CMT, PV.DIST_EIXOS, "
             "PV.ESPECIE, PV.NUM_PASSAGEIROS, PV.CONDICAO_VIN, PV.CONDICAO, PV.CODIGO_MARCA_MODELO, PC.CODIGO_ANP, "
             "PC.DESCRICAO_ANP, PC.MIX_GN, PC.PGLP, PC.PGNI, PC.PGNN, PC.PBIO, PC.VALOR_PARTIDA, PC.CODIF, "
             "PA.TIPO TIPO_ARMAMENTO, PA.DESCRICAO DESCRICAO_ARMAMENTO, PM.VALOR_PMC, "
             "IIF(PC.CODIGO is null, 0, 1) COMBUSTIVEL, IIF(PA.CODIGO is null, 0, 1) ARMAMENTO, "
             "IIF(PM.CODIGO is null, 0, 1) MEDICAMENTO, IIF(PV.CODIGO is null, 0, 1) VEICULO from PRODUTOS P "
             "left join PRODUTO_COMBUSTIVEL PC on (PC.CODIGO = P.CODIGO) "
             "left join PRODUTO_ARMAMENTO PA on (PA.CODIGO = P.CODIGO) "
             "left join PRODUTO_MEDICAMENTO PM on (PM.CODIGO = P.CODIGO) "
             "left join PRODUTO_VEICULO PV on (PV.CODIGO = P.CODIGO) where P.CODIGO = :CODIGO");
    // The rows of the note's products and serial numbers, found from the
    // note's items: a condition over the register would test every product
    // (and every serial number) of the company against the items.
    std::string produtos = qryProduto.SQL().Text();
    // The condition on a single product is cut off, since the item list joined below limits the
    // rows instead.
    produtos = produtos.substr(0, produtos.find("where P.CODIGO = :CODIGO"));
    produtos.replace(produtos.find("from PRODUTOS P "), std::strlen("from PRODUTOS P "),
                     "from (select distinct COD_ITEM from ITENS_NOTAFISCAL where ID_NOTAFISCAL = :ID_NOTAFISCAL) I "
                     "join PRODUTOS P on (P.CODIGO = I.COD_ITEM) ");
    consulta(qryProdutosNota, tr, "qryProdutosNota", produtos);
    // The distinct pairs matter: two items with the same product and serial number would otherwise
    // bring the same SERIACAO row twice.
    consulta(qrySeriacoesNota, tr, "qrySeriacoesNota",
             "select S.* from (select distinct COD_ITEM, NUMERO_SERIE from ITENS_NOTAFISCAL where ID_NOTAFISCAL = "
             ":ID_NOTAFISCAL) I join SERIACAO S on (S.CODIGO = I.COD_ITEM and S.NUMERO_SERIE = I.NUMERO_SERIE)");

    // Defaults of new rows and the counters of the numbered ones.
    auto idNota = [this](TDataSet& d) {
        // The header's id is already there when a child row is created, because its generator runs
        // as the note is started.
        d.FieldByName("ID_NOTAFISCAL")->SetAsInteger(TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger());
    };
    for (db::TIBDataSet* d : {&dstServicos, &dstParcelas, &dstInfoComplementar, &dstObservacoes, &dstNFProcessos,
                              &dstNFNFe, &dstLocalEntrega, &dstLocalRetirada, &dstIntermediador, &dstCC})
        d->OnNewRecord = idNota;
    // Pairs a data set with the counter it uses, as a pointer to a member of the module, so that
    // one pair of handlers serves the numbered tables.
    struct Numerado {
        db::TIBDataSet* d;
        int TDMNotasFiscais::*maior;
    };
    for (const Numerado& n : {Numerado{&dstPagamentos, &TDMNotasFiscais::FMaiorItemPagamento},
                              Numerado{&dstNFDA, &TDMNotasFiscais::FMaiorItemDA},
                              Numerado{&dstNFDF, &TDMNotasFiscais::FMaiorItemDF},
                              Numerado{&dstNFCF, &TDMNotasFiscais::FMaiorItemCF},
                              Numerado{&dstAjustesBenInc, &TDMNotasFiscais::FMaiorItemAjuste},
                              Numerado{&dstDefensivoAgro, &TDMNotasFiscais::FMaiorItemDefensivo},
                              Numerado{&dstServicos, &TDMNotasFiscais::FMaiorItemServico},
                              Numerado{&dstTransportador, &TDMNotasFiscais::FMaiorItemTransportador}}) {
        // Copied out of n, because the list it belongs to is gone after the loop while the
        // handlers live as long as the data sets.
        int TDMNotasFiscais::*maior = n.maior;
        n.d->OnNewRecord = [this, idNota, maior](TDataSet& d) {
            idNota(d);
            // A new row gets the highest number plus one: with rows 1, 2 and 5 it is 6, and the
            // gaps stay. The counter itself does not move yet, so an insertion that is cancelled
            // uses up no number.
            d.FieldByName("ITEM")->SetAsInteger(this->*maior + 1);
        };
        const bool servico = n.d == &dstServicos;
        n.d->AfterPost = [this, maior, servico](TDataSet& d) {
            // Raised only once the row is posted, and through the maximum, so that editing row 2
            // of 5 does not bring the counter down to 2 and hand out a number twice.
            this->*maior = std::max(this->*maior, d.FieldByName("ITEM")->AsInteger());
            // A posted service changes the note's totals. While FRateando is set rows are being
            // posted one after another, and recalculating at each would work with amounts only
            // partly shared.
            if (servico && !FRateando) RecalcularTotais();
        };
    }
    // ID_NOTAFISCAL is not stored in REPOSITORIO_XML; filling it in makes a new row look like one
    // read through the join.
    dstRepositorioXML.OnNewRecord = [this, idNota](TDataSet& d) {
        idNota(d);
        d.FieldByName("TIPO_ARMAZENAMENTO")->SetAsInteger(0);
    };
    // The retained amounts start at zero instead of null, so sums and comparisons have a value to
    // work with from the first edit.
    dstRetencao.OnNewRecord = [idNota](TDataSet& d) {
        idNota(d);
        for (const char* c : {"BASECALC_INSS", "VALOR_INSS", "BASECALC_IRRF", "VALOR_IRRF", "VALOR_CSLL", "VALOR_PIS",
                              "VALOR_COFINS"})
            d.FieldByName(c)->SetAsCurrency(rtl::Currency());
    };
    dstGuiaTransitoAgro.OnNewRecord = [idNota](TDataSet& d) {
        idNota(d);
        d.FieldByName("ITEM")->SetAsInteger(1);
        d.FieldByName("TIPO")->SetAsInteger(0);
    };
    prepararTabelasNota();
    prepararItens();
    prepararServicos();
    prepararDetalhes();
    // The name the memo editor of a row's additional information shows.
    for (TDataSet* d : {static_cast<TDataSet*>(&TabelaDetalhe), static_cast<TDataSet*>(&dstServicos)})
        if (TField* f = d->FindField("INFORMACOES_ADICIONAIS")) f->SetDisplayLabel("Informações adicionais");
}

// The column keeps the unit price whole (double precision); with the key
// "notasfiscais.tipo_field_valorunit" at "0" the module keeps it in four
// decimals (ValorUnitario4), read when the database is set.
void TDMNotasFiscais::criarCampoValorUnitario() {
    TField* f = TabelaDetalhe.AddField("VALOR_UNITARIO", TFieldType::ftFloat, 0);
    f->SetDisplayLabel("Unit. R$");
    // At least two decimals are shown and at most six: 2.5 appears with two, 0.123456 with all
    // six. This concerns the display alone; the value in the field is not rounded.
    f->DisplayFormat = ",0.00####";
    f->Required = true;
}

// Handles a column that not every database has. The system catalogue is asked whether
// NF_PAGAMENTOS holds CNPJ_RECEBEDOR, and only then are the field and the statements that name it
// set up; naming it in a database without it would make the payments' select fail.
void TDMNotasFiscais::adicionarCampoCNPJRecebedor() {
    // The flag keeps a second connection from adding the same field again.
    if (FTemCNPJRecebedor || !FBancoDados) return;
    const bool existe = NaTransacaoPropria(FBancoDados, [](db::TIBSQL& q) {
        q.SQL().SetText("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'NF_PAGAMENTOS' and "
                        "RDB$FIELD_NAME = 'CNPJ_RECEBEDOR'");
        q.ExecQuery();
        return !q.Eof();
    });
    // The flag stays unset here, so the question is asked again when another database is set.
    if (!existe) return;
    // The list of fields cannot change while the data set is open.
    if (dstPagamentos.Active()) dstPagamentos.Close();
    TField* f = dstPagamentos.AddField("CNPJ_RECEBEDOR", TFieldType::ftString, 14);
    f->SetDisplayLabel("CNPJ do recebedor");
    regraCNPJPagamento(*f);
    // The columns are written out again because the new one must enter the update statements as
    // well as the select below. This list has to stay in step with the one that created
    // dstPagamentos.
    DefinirSQLAtualizacao(dstPagamentos, "NF_PAGAMENTOS",
                          {"ID_NOTAFISCAL", "ITEM", "TIPO_PAGAMENTO", "FORMA_PAGAMENTO", "DESCRICAO", "VALOR",
                           "VALOR_TROCO", "CNPJ_OPERADORA_CARTAO", "BANDEIRA_CARTAO", "CODIGO_AUTORIZACAO_CARTAO",
                           "CNPJ_RECEBEDOR"},
                          {"ID_NOTAFISCAL", "ITEM"});
    dstPagamentos.RefreshSQL().Clear();
    dstPagamentos.SelectSQL().SetText(
        "select ID_NOTAFISCAL, ITEM, TIPO_PAGAMENTO, FORMA_PAGAMENTO, DESCRICAO, VALOR, VALOR_TROCO, "
        "CNPJ_OPERADORA_CARTAO, BANDEIRA_CARTAO, CODIGO_AUTORIZACAO_CARTAO, CNPJ_RECEBEDOR from NF_PAGAMENTOS "
        "where ID_NOTAFISCAL = :ID_NOTAFISCAL order by ITEM");
    FTemCNPJRecebedor = true;
}

// The order follows the references between the tables: the XML row before the note that holds its
// id, the note before its children, the items before the rows kept per item. dstNFECodigo and
// dstCC are left out of the list.
void TDMNotasFiscais::GetDataSets(TADataSets& DataSets) {
    DataSets = {&dstRepositorioXML,  &TabelaPrincipal,          &TabelaDetalhe,      &dstServicos,
                &dstParcelas,        &dstPagamentos,            &dstInfoComplementar, &dstObservacoes,
                &dstNFProcessos,     &dstNFDA,                  &dstNFDF,            &dstNFCF,
                &dstNFNFe,           &dstAjustesBenInc,         &dstLocalEntrega,    &dstLocalRetirada,
                &dstTransportador,   &dstItensImportacao,       &dstItensImportacaoAdicao, &dstItensExportacao,
                &dstItensICMSUFDest, &dstItensTributavel,       &dstIntermediador,   &dstItensICMSMonofasico,
                &dstRetencao,        &dstGuiaTransitoAgro,      &dstDefensivoAgro};
}

void TDMNotasFiscais::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // The values are the situation codes whose names NomeSituacaoNotaFiscal holds. The other
    // situations get no highlight here.
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(4), ui::TColor(0x008080), "Em edição");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::TColor(0x808080), "Cancelada");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(2), ui::TColor(0xC0C0C0), "Inutilizada");
}

// Moves the module to another connection, or detaches it. The settings are read before the
// components are configured, because ConfigurarNFe uses FConfig, and the conversion of old data
// runs last, with the settings already loaded.
void TDMNotasFiscais::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    // A new child data set or query has to be added to this list, or it stays without a connection
    // and its first opening fails.
    for (db::TIBCustomDataSet* d : std::initializer_list<db::TIBCustomDataSet*>{
             &dstServicos, &dstParcelas, &dstPagamentos, &dstInfoComplementar, &dstObservacoes, &qyInfoComplementar,
             &qyObservacoes, &dstNFProcessos, &dstNFDA, &dstNFDF, &dstNFCF, &dstNFNFe, &dstNFECodigo, &dstCC,
             &dstAjustesBenInc, &tblAjustesICMS, &qyImportacao, &dstLocalEntrega, &dstLocalRetirada,
             &dstTransportador, &dstIntermediador, &dstRetencao, &dstRepositorioXML, &dstItensImportacao,
             &dstItensImportacaoAdicao, &dstItensExportacao, &dstItensICMSUFDest, &dstItensTributavel,
             &dstItensICMSMonofasico, &dstGuiaTransitoAgro, &dstDefensivoAgro, &qrySeriacao, &qryProduto, &qryProdutosNota, &qrySeriacoesNota,
             &qyTabelasNota}) {
        // Closed before the connection changes, as an open data set still holds rows and a
        // statement of the old one.
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    // The products' selects are made again on the new connection.
    FProdutosNota = nullptr;
    // The pointer is reset before this line because it may point at a query that the map owns and
    // deletes here.
    FProdutosPorCodigos.clear();
    // Without a database the module stays detached: the data sets are closed and FConfig keeps its
    // last values.
    if (!FBancoDados) return;
    lerConfiguracoes();
    ConfigurarNFe();
    // The NFS-e set-up raises when, for instance, the company's city has no IBGE code. That must
    // not keep the module from opening for product notes, so the outcome goes into NFSeConfigurado
    // instead.
    try {
        ConfigurarNFSe();
        FConfig.NFSeConfigurado = true;
    } catch (const std::exception&) {
        FConfig.NFSeConfigurado = false;
    }
    adicionarCampoCNPJRecebedor();
    // The one-time conversion of an older database's item values.
    ConverterDadosVersao25();
}

// Loads the settings into FConfig in one pass, so the rest of the module can consult them without
// a query. They are read again when the database is set.
void TDMNotasFiscais::lerConfiguracoes() {
    TParametros par(FBancoDados);
    TConfiguracaoEmissao& c = FConfig;
    db::TIBDatabase* bd = FBancoDados;
    c.UF = par.GetUF();
    c.DadosAtualizando = LerConfiguracaoBool("notasfiscais.dados.atualizando", false, true, bd);
    {
        std::string tipo;
        LerConfiguracao("notasfiscais.tipo_field_valorunit", "0", true, tipo, bd);
        // "0" is also the default, so the unit price is kept in four decimals unless the setting
        // holds something else.
        c.ValorUnitario4 = rtl::Trim(tipo) == "0";
    }
    c.QuebrarLinhasInfAdicionais = LerConfiguracaoBool("nfe.quebrar_linhas_inf_adicionais", true, true, bd);
    c.IncluirTodosEmailsDestinatario = par.GetIncluirTodosEmailsDestinatario();
    c.ValidarRegrasNegocio = LerConfiguracaoBool("nfe.validar_regras_negocio", false, true, bd);
    c.ModoDeterminacaoIdDest = LerConfiguracaoInt("nfe.modo_determinacao_idDest", 0, true, bd);
    c.ValidarIEHabilitada = par.GetValidarIEHabilitada();
    LerConfiguracao("nfe.excecoes_tipo_veiculo", "", true, c.ExcecoesTipoVeiculo, bd);
    c.AbaterICMSDesoneradoBaseCalcPISCofins = par.GetAbaterICMSDesoneradoBaseCalcPISCofins();
    c.AbaterICMSBaseCalcPISCofins = par.GetAbaterICMSBaseCalcPISCofins();
    c.CalcularICMSDIFALNaoContribuinte = par.GetCalcularICMSDIFALNaoContribuinte();
    c.TipoArredondamentoISSQN = static_cast<int>(par.GetNFSeTipoArredondamentoISSQN());
    c.IncluirDadosAdicionaisDiscriminacao = par.GetNFSeIncluirDadosAdicionaisDiscriminacao();
    c.UsarHoraAtualEmissao = LerConfiguracaoBool("nfe.usar_hora_atual_emissao", false, true, bd);
    c.GerarRastro = LerConfiguracaoBool("nfe.gerar_rastro", true, true, bd);
    // The default depends on the state, true for SP and BA and false elsewhere, so c.UF must have
    // been read before this line.
    c.ModoAssincrono = LerConfiguracaoBool("nfe.usar_modo_assincrono", c.UF == "SP" || c.UF == "BA", true, bd);
    // The environment is a setting ("1" production, "2" homologation, the
    // default: a new company tests its set-up before its documents count),
    // chosen in the parameters' fiscal page.
    c.Producao = LerConfiguracaoInt("nfe.ambiente", 2, true, bd) != 2;
    c.OrigemTributos = LerConfiguracaoInt("impostos.origem_tributos", 0, true, bd);
    LerConfiguracao("impostos.sn", "0", true, c.SN, bd);
    // Kept as text, with a comma as the decimal sign in the default.
    LerConfiguracao("tributacoes.aliquota_desoneracao", "17,5", true, c.AliquotaDesoneracao, bd);
}

// Carries the company's parameters into the NF-e component. It runs for each database set, so a
// value that depends on the company has to be assigned here in every case, not just when it
// differs from the component's default.
void TDMNotasFiscais::ConfigurarNFe() {
    TParametros par(FBancoDados);
    db::TIBDatabase* bd = FBancoDados;
    TConfiguracoesNFe& cfg = FNFe->Configuracoes();
    cfg.Geral().ValidarDigest = LerConfiguracaoBool("nfe.validar_digest", true, true, bd);
    cfg.Geral().SetCSC(par.GetNFCeCSC());
    cfg.Geral().SetIdCSC(par.GetNFCeIdCSC());
    ConfigurarCertificadoEmpresa(cfg, par);
    // Comes from FConfig, so lerConfiguracoes has to run before this method.
    cfg.WebServices().Ambiente = FConfig.Producao ? taProducao : taHomologacao;
    cfg.WebServices().SetSSLType(TipoSSLDaLista(par.GetSSLType()));
    cfg.WebServices().SetUF(par.GetUFWS());
    cfg.WebServices().SetTimeOut(par.GetNFeTimeout());
    cfg.WebServices().QuebradeLinha = ";";
    // The names go with their accents: the document is UTF-8, and the
    // schema's texts take them.
    cfg.Geral().RetirarAcentos = false;
    cfg.Arquivos().Salvar = par.GetSalvarNFe();
    cfg.Geral().Salvar = par.GetSalvarNFeWS();
    cfg.WebServices().Salvar = par.GetSalvarNFeWS();
    ConfigurarOrdenacaoPastasNFe(*FNFe, par);
    cfg.Arquivos().EmissaoPathNFe = true;
    cfg.Arquivos().PathNFe = ExpandirCaminho(par.GetPathNFe());
    cfg.Arquivos().PathInu = ExpandirCaminho(par.GetPathInu());
    cfg.Arquivos().PathEvento = ExpandirCaminho(par.GetPathEvento());
    cfg.Arquivos().SetPathSalvar(ExpandirCaminho(par.GetPathSalvarNFe()));
    cfg.Arquivos().SetPathSchemas(ExpandirCaminho(par.GetPathSchemasNFe()));
    cfg.Geral().SetModeloDF(moNFe);
    ConfigurarVersaoNFe(*FNFe, bd);
    cfg.RespTec().IdCSRT = par.GetIdCSRT();
    cfg.RespTec().CSRT = par.GetCSRT();
}

// The NFS-e counterpart of ConfigurarNFe. It raises when the company's city cannot be resolved to
// a provider, and AoAlterarBancoDados turns that into NFSeConfigurado = false. What is assigned
// before the failure remains in the component.
void TDMNotasFiscais::ConfigurarNFSe() {
    TParametros par(FBancoDados);
    db::TIBDatabase* bd = FBancoDados;
    nfse::TConfiguracoesNFSe& cfg = FNFSe->Configuracoes();
    ConfigurarCertificadoEmpresa(cfg, par);
    // The environment is a setting ("1" production, "2" homologation), as
    // for the NF-e.
    cfg.WebServices().Ambiente = LerConfiguracaoInt("nfse.ambiente", 2, true, bd) != 2 ? taProducao : taHomologacao;
    cfg.WebServices().SetSSLType(TipoSSLDaLista(par.GetSSLType()));
    cfg.WebServices().QuebradeLinha = ";";
    std::string timeout;
    LerConfiguracao("nfse.timeout", "5000", true, timeout, bd);
    // The setting is text, so one that is not a number falls back to 5000, the same value a
    // missing one has.
    cfg.WebServices().SetTimeOut(rtl::StrToIntDef(rtl::Trim(timeout), 5000));
    nfse::TArquivosConfNFSe& arq = cfg.Arquivos();
    arq.Salvar = par.GetSalvarNFSe();
    cfg.Geral().Salvar = par.GetSalvarNFSeWS();
    cfg.WebServices().Salvar = par.GetSalvarNFSeWS();
    arq.SetSepararPorMes(par.GetPastaMensalNFSe());
    arq.SepararPorCNPJ = par.GetSepararCNPJNFSe();
    arq.EmissaoPathNFSe = true;
    arq.AdicionarLiteral = true;
    arq.PathNFSe = ExpandirCaminho(par.GetPathNFSe());
    arq.PathCan = ExpandirCaminho(par.GetPathCanNFSe());
    arq.PathRPS = ExpandirCaminho(par.GetPathRPSNFSe());
    arq.PathGer = ExpandirCaminho(par.GetPathGerNFSe());
    arq.SetPathSalvar(ExpandirCaminho(par.GetPathSalvarNFSe()));
    cfg.Geral().Salvar = true;
    cfg.WebServices().Salvar = true;
    // The component's own folder; its city table is read from there when
    // it holds one, else the built-in table serves.
    FPathConfigNFSe = UsarTabelaCidadesNFSe(*FNFSe, bd);
    nfse::TGeralConfNFSe& geral = cfg.Geral();
    geral.CNPJPrefeitura = rtl::SomenteNumeros(par.GetNFSeCNPJPrefeitura());
    geral.Emitente.CNPJ = rtl::CaracteresCPFCNPJ(par.GetCNPJCPF());
    geral.Emitente.InscMun = par.GetInscricaoMunicipal();
    geral.Emitente.RazSocial = par.GetRazaoSocial();
    geral.Emitente.WSUser = par.GetNFSeUsuario();
    geral.Emitente.WSSenha = par.GetNFSeSenha();
    geral.Emitente.WSChaveAcesso = par.GetNFSeChaveDigital();
    geral.Emitente.WSChaveAutoriz = par.GetNFSeChaveAutorizacao();
    geral.Emitente.WSFraseSecr = par.GetNFSeFraseSecreta();
    // The city's IBGE code picks the provider (raising when it has none).
    const std::string ibge = IBGEPaisPorNome(par.GetCidade(), par.GetUF(), bd);
    const int codigo = rtl::StrToIntDef(ibge, 0);
    // Three cases end here: no code found, a text that is not a number, which reads as 0, and the
    // code 9999999. The test stands before the assignment that picks the provider.
    if (codigo <= 0 || codigo == 9999999) throw rtl::Exception("A cidade da empresa não tem código IBGE");
    geral.SetCodigoMunicipio(codigo);
    // The system store names its certificate by serial number; a provider
    // that signs nothing over HTTPS is not given one.
    if (par.GetBibliotecaDFe() == biWinCrypt && FNFSe->Provider() &&
        !FNFSe->Provider()->ConfigGeral().UseCertificateHTTP) {
        // Undoes, for this case, what ConfigurarCertificadoEmpresa set at the start. It cannot be
        // decided earlier, because the provider is known only after SetCodigoMunicipio, and it may
        // still be null, which the condition checks first.
        cfg.Certificados().SetNumeroSerie("");
        cfg.Certificados().SetArquivoPFX("");
    }
    arq.SetPathSchemas(ExpandirCaminho(par.GetPathSchemasNFSe()));
    geral.MontarPathSchema = true;
}

// Returns the names of the item columns in display order. It starts from the order of the fields
// and moves some names according to the regime; columns not named below keep their relative order.
std::vector<std::string> TDMNotasFiscais::OrdemColunasItens() {
    std::vector<std::string> ordem;
    for (TField* f : TabelaDetalhe.Fields()) ordem.push_back(f->FieldName());
    // Tells whether the name was there, so the two helpers below skip a column that does not exist
    // instead of inserting it.
    auto tirar = [&](const std::string& n) {
        auto i = std::find(ordem.begin(), ordem.end(), n);
        if (i == ordem.end()) return false;
        ordem.erase(i);
        return true;
    };
    // Each call goes in front of the ones before it, so a series of calls ends up reversed.
    auto primeiro = [&](const std::string& n) {
        if (tirar(n)) ordem.insert(ordem.begin(), n);
    };
    auto depois = [&](const std::string& n, const std::string& ref) {
        // The column is taken out before the reference is searched, because removing it shifts the
        // positions after it. If the reference is missing, the column goes to the end.
        if (!tirar(n)) return;
        auto i = std::find(ordem.begin(), ordem.end(), ref);
        ordem.insert(i == ordem.end() ? ordem.end() : i + 1, n);
    };
    // A closed header or a null regime gives 0, which matches neither branch and leaves the
    // columns in the order of the fields.
    const int crt = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CRT")->AsInteger() : 0;
    if (crt == 1) {
        primeiro("ICMS_CST");
        depois("CST_CSOSN", "EX_IPI");
        depois("CEST", "CSOSN");
        depois("CREDITO_SN", "VALOR_DESCONTO");
        depois("VALOR_CREDITO_SN", "CREDITO_SN");
    } else if (crt == 2 || crt == 3) {
        // After the three calls the list begins with VALOR_CREDITO_SN, CREDITO_SN, CST_CSOSN.
        for (const char* c : {"CST_CSOSN", "CREDITO_SN", "VALOR_CREDITO_SN"}) primeiro(c);
        static const char* const grupo[] = {
            "ICMS_CST", "CEST", "CODIGO_BARRAS", "ICMS", "ICMS_ST", "ICMS_MODALIDADE_BC", "ICMS_REDUCAO_BC",
            "ICMS_BASECALC", "ICMS_DIFERIMENTO", "VALOR_ICMS", "VALOR_ICMS_OPERACAO", "VALOR_ICMS_DIFERIDO",
            "ICMS_BASECALC_FCP", "ICMS_DIFERIMENTO_FCP", "ICMS_FCP", "VALOR_ICMS_FCP", "VALOR_ICMS_FCP_DIFERIDO",
            "VALOR_ICMS_FCP_EFETIVO", "ICMS_MOTIVO_DESON", "VALOR_ICMS_DESON", "ICMS_MODALIDADE_BC_ST",
            "ICMS_MARGEM_ST", "ICMS_REDUCAO_BC_ST", "ICMS_BASECALC_ST", "VALOR_ICMS_ST", "ICMS_BASECALC_FCP_ST",
            "ICMS_FCP_ST", "VALOR_ICMS_FCP_ST", "ICMS_MOTIVO_DESON_ST", "VALOR_ICMS_DESON_ST"};
        const char* const ancoras[] = {"EX_IPI", "ICMS_CST", "VALOR_DESCONTO", "CODIGO_BARRAS", "ICMS", "COFINS"};
        // The first six columns have an anchor of their own; from the seventh on, each follows the
        // one before it in the group. So ICMS_MODALIDADE_BC goes after COFINS, ICMS_REDUCAO_BC
        // after ICMS_MODALIDADE_BC, and so on to the end. The order of the group is therefore the
        // order on screen, and a name inserted among the first six shifts the anchors.
        for (size_t i = 0; i < std::size(grupo); ++i) depois(grupo[i], i < std::size(ancoras) ? ancoras[i] : grupo[i - 1]);
    }
    return ordem;
}

void TDMNotasFiscais::OrdenarColunasItens() {
    // The order follows the item fields and the note's regime alone: worked
    // out again when either changed (every load of a note asks for it).
    const int crt = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CRT")->AsInteger() : 0;
    // The field pointers are compared too, because a field added at run time changes the list
    // without the regime changing.
    std::vector<TField*> campos(TabelaDetalhe.Fields().begin(), TabelaDetalhe.Fields().end());
    if (FOrdemColunasItens.empty() || crt != FCRTOrdemColunas || campos != FCamposOrdemColunas) {
        FOrdemColunasItens = OrdemColunasItens();
        FCRTOrdemColunas = crt;
        FCamposOrdemColunas = std::move(campos);
    }
    // The hook is optional and is called even when the kept order was reused, so the grid is laid
    // out on each load.
    if (AoOrdenarColunasItens) AoOrdenarColunasItens(FOrdemColunasItens);
}

// ---- Loading a note ----------------------------------------------------------------

int TDMNotasFiscais::MaiorItem(TDataSet& DataSet) {
    // A closed data set gives 0, so the first row added gets number 1.
    if (!DataSet.Active()) return 0;
    int maior = 0;
    // The scan moves the cursor, so the place is noted first and the controls are held still,
    // which keeps a grid from following the scan row by row.
    const db::TBookmark b = DataSet.GetBookmark();
    DataSet.DisableControls();
    // The counter covers the rows a filter leaves out (the adjustments of the
    // other observations).
    const bool filtrado = DataSet.Filtered();
    DataSet.SetFiltered(false);
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        maior = std::max(maior, DataSet.FieldByName("ITEM")->AsInteger());
    // The filter goes back before the bookmark is used, so that the bookmark is tried against the
    // rows that will be shown.
    DataSet.SetFiltered(filtrado);
    // An empty data set, or a row that can no longer be reached, leaves no valid bookmark; the
    // cursor then goes to the first row.
    if (b && DataSet.BookmarkValid(b)) DataSet.GotoBookmark(b);
    else DataSet.First();
    DataSet.EnableControls();
    return maior;
}

void TDMNotasFiscais::TabelaPrincipalBeforeOpen(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalBeforeOpen(DataSet);
    // Read again whenever the notes are opened, so that the adjustment codes are those of the
    // state currently in FConfig.
    if (tblAjustesICMS.Active()) tblAjustesICMS.Close();
    tblAjustesICMS.ParamByName("UF")->SetAsString(FConfig.UF);
    tblAjustesICMS.Open();
}

void TDMNotasFiscais::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Writing the note can move the header's cursor. Reloading then would close child data sets
    // whose changes are still waiting to be written.
    if (GetGravando()) return;
    // Both flags speak about the sending of the note that was current until now, so they must not
    // carry over to the one just reached.
    FGuardadoAntesDoEnvio = false;
    FEnvioSemResposta = false;
    const int id = TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger();
    // Has to come before the openings below, which ask FTabelasVazias whether a search is
    // worthwhile.
    lerTabelasVazias(id);
    // Clears the list on leaving the method, by an exception too. The list is true only for this
    // load: a table empty now may get rows later, and a reopening that still trusted the list
    // would show none.
    struct TEsquecer {
        std::vector<db::TIBCustomDataSet*>& v;
        ~TEsquecer() { v.clear(); }
    } esquecer{FTabelasVazias};
    // The item select is chosen from the side tables known to be empty, so this also depends on
    // the list just read.
    abrirItens(id);
    reabrirNota(dstServicos, id);
    // The counter is taken right after its data set is opened, here and in the lines below, so
    // that a new row continues the numbers of this note and not those of the previous one.
    // AbrirTransportador sets its own.
    FMaiorItemServico = MaiorItem(dstServicos);
    reabrirNota(dstParcelas, id);
    reabrirNota(dstPagamentos, id);
    FMaiorItemPagamento = MaiorItem(dstPagamentos);
    reabrirNota(dstInfoComplementar, id);
    reabrirNota(dstObservacoes, id);
    reabrirNota(dstNFProcessos, id);
    reabrirNota(dstNFDA, id);
    FMaiorItemDA = MaiorItem(dstNFDA);
    reabrirNota(dstNFDF, id);
    FMaiorItemDF = MaiorItem(dstNFDF);
    reabrirNota(dstNFCF, id);
    FMaiorItemCF = MaiorItem(dstNFCF);
    reabrirNota(dstNFNFe, id);
    AbrirNFECodigo();
    reabrirNota(dstCC, id);
    reabrirNota(dstAjustesBenInc, id);
    FMaiorItemAjuste = MaiorItem(dstAjustesBenInc);
    AbrirImportacao();
    AbrirLocalEntrega();
    AbrirLocalRetirada();
    AbrirTransportador();
    AbrirIntermediador();
    AbrirRetencao();
    AbrirGuiaTransitoAgro();
    AbrirDefensivoAgro();
    FMaiorItemDefensivo = MaiorItem(dstDefensivoAgro);
    AbrirRepositorioXML();
    AbrirItensImportacao();
    AbrirItensImportacaoAdicao();
    AbrirItensExportacao();
    AbrirItensICMSUFDest();
    AbrirItensTributavel();
    AbrirItensICMSMonofasico();
    // Comes last, with the header's regime and the item fields in place.
    OrdenarColunasItens();
}

void TDMNotasFiscais::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID_NOTAFISCAL")->SetAsInteger(TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger());
    // A new item counts towards the note's totals until something says otherwise.
    DataSet.FieldByName("SOMAR_TOTAL")->SetAsInteger(1);
    DataSet.FieldByName("CARGA_TRIBUTARIA")->SetAsCurrency(rtl::Currency());
    // Forgets the base remembered for the item edited before, so it is not taken for a previous
    // value of the new one.
    FBaseUFDestAnterior = rtl::Currency();
}

// Builds one query that answers, for the whole note, which child tables have rows. On loading a
// note it replaces a separate search in each empty table with a single round trip. A data set
// missing from the list still works, but is opened with its own select in every case.
void TDMNotasFiscais::prepararTabelasNota() {
    // Each child table with the rows the note's data set would read (a wider
    // set where the data set filters further: only "none" counts).
    const auto daNota = [](const char* Tabela) {
        return std::string("select 1 from ") + Tabela + " where ID_NOTAFISCAL = :ID_NOTAFISCAL";
    };
    const std::pair<db::TIBCustomDataSet*, std::string> tabelas[] = {
        {&dstServicos, daNota("SERVICOS_NOTAFISCAL")},
        {&dstParcelas, daNota("PARCELAS_NOTAFISCAL")},
        {&dstPagamentos, daNota("NF_PAGAMENTOS")},
        {&dstInfoComplementar, daNota("NOTASFISCAIS_TEXTOS")},
        {&dstObservacoes, daNota("NOTASFISCAIS_TEXTOS")},
        {&dstNFProcessos, daNota("NF_PROCESSOS")},
        {&dstNFDA, daNota("NF_DA")},
        {&dstNFDF, daNota("NF_DF")},
        {&dstNFCF, daNota("NF_CF")},
        {&dstNFNFe, daNota("NF_NFE")},
        {&dstNFECodigo, "select 1 from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE and NUMERO = :NUMERO"},
        {&dstCC, daNota("NF_CC")},
        {&dstAjustesBenInc, daNota("NOTASFISCAIS_TEXTOS_AJUSTES")},
        {&qyImportacao, "select 1 from DOC_IMPORTACAO D join COMPRAS C on (C.NUMPEDIDO = D.NUMPEDIDO) where "
                        "C.ID_NOTAFISCAL = :ID_NOTAFISCAL"},
        {&dstLocalEntrega, daNota("NF_ENTREGA")},
        {&dstLocalRetirada, daNota("NF_RETIRADA")},
        {&dstTransportador, daNota("NF_TRANSPORTADOR")},
        {&dstIntermediador, daNota("NF_INTERMEDIADOR")},
        {&dstRetencao, daNota("NF_RETENCAO")},
        {&dstGuiaTransitoAgro, daNota("ITENSNF_GUIATRANSITO_AGRO")},
        {&dstDefensivoAgro, daNota("ITENSNF_DEFENSIVO_AGRO")},
        {&dstItensImportacao, daNota("ITENSNF_IMPORTACAO")},
        {&dstItensImportacaoAdicao, daNota("ITENSNF_IMPORTACAO_ADICAO")},
        {&dstItensExportacao, daNota("ITENSNF_EXPORTACAO")},
        {&dstItensICMSUFDest, daNota("ITENSNF_ICMS_UF_DEST")},
        {&dstItensTributavel, daNota("ITENSNF_TRIBUTAVEL")},
        {&dstItensICMSMonofasico, daNota("ITENSNF_ICMS_MONOFASICO")}};
    // One bit per table, set when it holds rows.
    std::string soma;
    for (const auto& [d, existe] : tabelas) {
        if (!soma.empty()) soma += "\n + ";
        // The bit is the table's position in FTabelasNota, read before the table is added:
        // dstServicos is worth 1, dstParcelas 2, dstPagamentos 4. A result of 5 therefore means
        // that services and payments have rows and the others none.
        soma += "iif(exists(" + existe + "), " + std::to_string(1 << FTabelasNota.size()) + ", 0)";
        FTabelasNota.push_back(d);
    }
    // RDB$DATABASE is the system table with exactly one row, so the select returns one number. The
    // integer has room for bits 0 to 30, and that limits how many tables the list can take.
    consulta(qyTabelasNota, TRLocal, "qyTabelasNota",
             "select cast(" + soma + " as integer) TABELAS from RDB$DATABASE");
}

void TDMNotasFiscais::lerTabelasVazias(int Id) {
    FTabelasVazias.clear();
    qyTabelasNota.Close();
    qyTabelasNota.ParamByName("ID_NOTAFISCAL")->SetAsInteger(Id);
    // Model, series and number serve the NFE_CODIGO test alone, the one table here not found
    // through the note's id.
    qyTabelasNota.ParamByName("MODELO")->SetAsString(TabelaPrincipal.FieldByName("MODELO")->AsString());
    qyTabelasNota.ParamByName("SERIE")->SetAsString(TabelaPrincipal.FieldByName("SERIE")->AsString());
    qyTabelasNota.ParamByName("NUMERO")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
    qyTabelasNota.Open();
    const int comLinhas = qyTabelasNota.FieldByName("TABELAS")->AsInteger();
    qyTabelasNota.Close();
    // A bit that is not set means an empty table. The positions match because FTabelasNota was
    // filled in the order the bits were given out.
    for (size_t i = 0; i < FTabelasNota.size(); ++i)
        if (!(comLinhas & (1 << i))) FTabelasVazias.push_back(FTabelasNota[i]);
}

void TDMNotasFiscais::abrirConjunto(db::TIBCustomDataSet& d) {
    // The list has entries only while TabelaPrincipalAfterScroll is loading a note; at other times
    // it is empty and this is a plain Open.
    if (std::find(FTabelasVazias.begin(), FTabelasVazias.end(), &d) != FTabelasVazias.end()) d.OpenEmpty();
    else d.Open();
}

// Closing drops the rows held, together with changes not yet written, so callers that must keep
// pending rows test for them first.
void TDMNotasFiscais::reabrirNota(db::TIBCustomDataSet& d, int id) {
    d.Close();
    d.ParamByName("ID_NOTAFISCAL")->SetAsInteger(id);
    abrirConjunto(d);
}

void TDMNotasFiscais::abrirItens(int id) {
    // Most notes have no item with a side row: their items are read without
    // the side tables' joins and look-ups.
    const std::vector<TLinhaItem> lados = linhasPorItem();
    const bool semLados = std::all_of(lados.begin(), lados.end(), [&](const TLinhaItem& l) {
        return std::find(FTabelasVazias.begin(), FTabelasVazias.end(), l.DataSet) != FTabelasVazias.end();
    });
    // Outside a load the list of empty tables is empty, so the full select is used, which is right
    // for any note.
    const std::string& sql = semLados ? FSQLItensSemLados : FSQLItens;
    TabelaDetalhe.Close();
    // Setting the text again would discard the prepared statement, so it is done only when the
    // note needs the other select.
    if (TabelaDetalhe.SelectSQL().Text() != sql) TabelaDetalhe.SelectSQL().SetText(sql);
    // The regime is a parameter because the edited header may differ from the stored one. A null
    // regime goes in as null, and the select's coalesce reads it as 3, so CST_CSOSN then shows the
    // CST.
    TField* crt = TabelaPrincipal.FieldByName("CRT");
    if (crt->IsNull()) TabelaDetalhe.ParamByName("CRT_NOTA")->Clear();
    else TabelaDetalhe.ParamByName("CRT_NOTA")->SetAsInteger(crt->AsInteger());
    reabrirNota(TabelaDetalhe, id);
}

// Reads the products of the note's items with one query and leaves it open in FProdutosNota, which
// is null when the items have no code at all.
void TDMNotasFiscais::abrirProdutosNota() {
    // An item whose code is not as read looks its product up alone (see
    // ProdutoDoItem): the codes are the items' as they stand.
    std::vector<std::string> codigos;
    TField* codigo = TabelaDetalhe.FieldByName("COD_ITEM");
    // The rows are read through the display row, which leaves the cursor and an item being edited
    // where they are; setting -1 after the loop returns the fields to the current row.
    for (int linha = 0; linha < TabelaDetalhe.DisplayRowCount(); ++linha) {
        TabelaDetalhe.SetDisplayRow(linha);
        if (!codigo->IsNull()) codigos.push_back(codigo->AsString());
    }
    TabelaDetalhe.SetDisplayRow(-1);
    // Sorted first, because unique removes only neighbours that are equal. A product sold in ten
    // items then takes one place.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    if (FProdutosNota) FProdutosNota->Close();
    FProdutosNota = nullptr;
    if (codigos.empty()) return;
    // Past this many the note's stored items give the codes.
    constexpr size_t MaximoCodigos = 1024;
    // This branch reads the codes from the stored items, so a code changed but not yet written is
    // not among them.
    if (codigos.size() > MaximoCodigos) {
        FProdutosNota = &qryProdutosNota;
        qryProdutosNota.ParamByName("ID_NOTAFISCAL")->SetAsInteger(TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger());
    } else {
        // The number of places is rounded up to a power of two, so notes of different sizes share
        // a few prepared queries. Five codes use the query with eight places; from 1 to 1024 there
        // are eleven sizes.
        size_t lugares = 1;
        while (lugares < codigos.size()) lugares *= 2;
        // A size asked for the first time gets an empty entry here, which the next lines fill. The
        // map owns the query and keeps it for later notes, until the database changes.
        std::unique_ptr<db::TIBQuery>& q = FProdutosPorCodigos[lugares];
        if (!q) {
            std::string sql = qryProduto.SQL().Text();
            std::string lista = "P.CODIGO in (";
            for (size_t i = 0; i < lugares; ++i) lista += (i ? ", :C" : ":C") + std::to_string(i);
            const std::string porCodigo = "P.CODIGO = :CODIGO";
            // The condition on one product gives way to the list, so for two places it reads
            // "P.CODIGO in (:C0, :C1)".
            sql.replace(sql.find(porCodigo), porCodigo.size(), lista + ")");
            q = std::make_unique<db::TIBQuery>(nullptr);
            q->SetDatabase(FBancoDados);
            consulta(*q, TRLocal, "qryProdutosNota", sql);
        }
        // Places left over repeat the last code: with five codes, C5 to C7 hold the same one as
        // C4. A repeated value in the list brings no extra row, whereas a place without a value
        // would keep the one from the previous note.
        for (size_t i = 0; i < lugares; ++i)
            q->ParamByName("C" + std::to_string(i))->SetAsString(codigos[std::min(i, codigos.size() - 1)]);
        FProdutosNota = q.get();
    }
    FProdutosNota->Open();
    FProdutosNota->FetchAll();
}

void TDMNotasFiscais::abrirPorNota(db::TIBDataSet& d, bool SoQuandoOutraNota) {
    const int id = TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger();
    // A data set already open on this note is kept, which saves the query and preserves rows typed
    // but not yet written. The comparison uses the parameter, not a row, so it also works when the
    // note has none.
    if (SoQuandoOutraNota && d.Active() && d.ParamByName("ID_NOTAFISCAL")->AsInteger() == id) return;
    reabrirNota(d, id);
}

void TDMNotasFiscais::AbrirTransportador() {
    const int id = TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger();
    if (dstTransportador.Active() && dstTransportador.ParamByName("ID_NOTAFISCAL")->AsInteger() == id) return;
    reabrirNota(dstTransportador, id);
    // The select orders by ITEM, so the last row has the highest number and no scan is needed.
    // When the data set was already open on this note the method has returned above, and the
    // counter keeps counting the rows added since.
    dstTransportador.Last();
    FMaiorItemTransportador = dstTransportador.IsEmpty() ? 0 : dstTransportador.FieldByName("ITEM")->AsInteger();
    dstTransportador.First();
}
void TDMNotasFiscais::AbrirIntermediador() { abrirPorNota(dstIntermediador, true); }
void TDMNotasFiscais::AbrirLocalEntrega() { abrirPorNota(dstLocalEntrega, true); }
void TDMNotasFiscais::AbrirLocalRetirada() { abrirPorNota(dstLocalRetirada, true); }
void TDMNotasFiscais::AbrirRetencao() { abrirPorNota(dstRetencao, true); }
void TDMNotasFiscais::AbrirGuiaTransitoAgro() { abrirPorNota(dstGuiaTransitoAgro, true); }
void TDMNotasFiscais::AbrirDefensivoAgro() { abrirPorNota(dstDefensivoAgro, true); }
// The tables kept per item pass false: they are read again at each call, even for the same note.
void TDMNotasFiscais::AbrirItensICMSMonofasico() { abrirPorNota(dstItensICMSMonofasico, false); }
void TDMNotasFiscais::AbrirItensICMSUFDest() { abrirPorNota(dstItensICMSUFDest, false); }
void TDMNotasFiscais::AbrirItensTributavel() { abrirPorNota(dstItensTributavel, false); }
void TDMNotasFiscais::AbrirItensImportacao() { abrirPorNota(dstItensImportacao, false); }
void TDMNotasFiscais::AbrirItensImportacaoAdicao() { abrirPorNota(dstItensImportacaoAdicao, false); }
void TDMNotasFiscais::AbrirItensExportacao() { abrirPorNota(dstItensExportacao, false); }

void TDMNotasFiscais::AbrirRepositorioXML() {
    // Kept open while it holds the current note's row: reading the stored
    // XML several times in one operation costs one query.
    TField* repositorio = TabelaPrincipal.FieldByName("REPOSITORIO_ID");
    if (dstRepositorioXML.Active() && !dstRepositorioXML.IsEmpty() && !repositorio->IsNull() &&
        dstRepositorioXML.FieldByName("ID")->AsInteger() == repositorio->AsInteger())
        return;
    // A stored document that was changed and not yet written stays open, since closing the data
    // set would lose it.
    if (dstRepositorioXML.Active() && dstRepositorioXML.UpdatesPending()) return;
    dstRepositorioXML.Close();
    if (repositorio->IsNull()) {
        // No stored XML: nothing to read.
        dstRepositorioXML.ParamByName("REPOSITORIO_ID")->Clear();
        dstRepositorioXML.OpenEmpty();
        return;
    }
    dstRepositorioXML.ParamByName("REPOSITORIO_ID")->SetAsInteger(repositorio->AsInteger());
    dstRepositorioXML.Open();
}

void TDMNotasFiscais::AbrirNFECodigo() {
    // Model, series and number identify the code, so this has to be called again when one of them
    // changes, not just when the note does.
    dstNFECodigo.Close();
    dstNFECodigo.ParamByName("MODELO")->SetAsString(TabelaPrincipal.FieldByName("MODELO")->AsString());
    dstNFECodigo.ParamByName("SERIE")->SetAsString(TabelaPrincipal.FieldByName("SERIE")->AsString());
    dstNFECodigo.ParamByName("NUMERO")->SetAsInteger(TabelaPrincipal.FieldByName("NUMERO")->AsInteger());
    abrirConjunto(dstNFECodigo);
}

void TDMNotasFiscais::AbrirImportacao() {
    qyImportacao.Close();
    qyImportacao.ParamByName("ID_NOTAFISCAL")->SetAsInteger(TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger());
    abrirConjunto(qyImportacao);
}

// Puts the side table on the row of the current item and tells whether there is one. CampoItem is
// the name the table gives to the item number, ITEM or ITEM_NOTAFISCAL. Callers should read the
// side table's fields only after a true result, as otherwise its cursor may be on another item's
// row.
bool TDMNotasFiscais::localizarItem(db::TIBDataSet& d, const char* CampoItem) {
    if (!d.Active() || d.IsEmpty() || !TabelaDetalhe.Active()) return false;
    return d.Locate(std::string("ID_NOTAFISCAL;") + CampoItem,
                    {rtl::Variant(TabelaDetalhe.FieldByName("ID_NOTAFISCAL")->AsInteger()),
                     rtl::Variant(TabelaDetalhe.FieldByName("ITEM")->AsInteger())});
}
// The one list of the tables kept per item, each with its column for the item number and its mark
// in the item select. prepararDataSets uses it for the order of writing, and abrirItens to choose
// the select. A table added here must be in prepararTabelasNota as well, or abrirItens would not
// see it as empty and would use the full select for every note.
std::vector<TDMNotasFiscais::TLinhaItem> TDMNotasFiscais::linhasPorItem() {
    return {{&dstItensImportacao, "ITEM_NOTAFISCAL", "TEM_IMPORTACAO"},
            {&dstItensImportacaoAdicao, "ITEM_NOTAFISCAL", "TEM_ADICAO"},
            {&dstItensExportacao, "ITEM_NOTAFISCAL", "TEM_EXPORTACAO"},
            {&dstItensICMSUFDest, "ITEM", "TEM_ICMS_UF_DEST"},
            {&dstItensICMSMonofasico, "ITEM", "TEM_ICMS_MONOFASICO"},
            {&dstItensTributavel, "ITEM", "TEM_TRIBUTAVEL"}};
}

bool TDMNotasFiscais::LocalizarItemICMSMonofasico() { return localizarItem(dstItensICMSMonofasico, "ITEM"); }
bool TDMNotasFiscais::LocalizarItemICMSUFDest() { return localizarItem(dstItensICMSUFDest, "ITEM"); }
bool TDMNotasFiscais::LocalizarItemTributavel() { return localizarItem(dstItensTributavel, "ITEM"); }
bool TDMNotasFiscais::LocalizarItemImportacao() { return localizarItem(dstItensImportacao, "ITEM_NOTAFISCAL"); }
bool TDMNotasFiscais::LocalizarItemImportacaoAdicao() {
    return localizarItem(dstItensImportacaoAdicao, "ITEM_NOTAFISCAL");
}
bool TDMNotasFiscais::LocalizarItemExportacao() { return localizarItem(dstItensExportacao, "ITEM_NOTAFISCAL"); }

// ---- Header rules ------------------------------------------------------------------

TPessoaNota PessoaPorDocumento(db::TIBDatabase* bd, const std::string& documento) {
    return NaTransacaoPropria(bd, [&](db::TIBSQL& q) {
        // The number is compared as text, so it must come with the punctuation it is stored with;
        // the callers get it from a field that has been through the mask. If it is registered
        // twice, the lowest code is taken. The left joins let a person without an address be
        // found, with the address texts empty.
        q.SQL().SetText(
            "select first 1 P.CODIGO, P.NOME_RAZAOSOCIAL, P.TIPO_PESSOA, P.RG_IE, P.TELEFONE, E.CEP, E.LOGRADOURO, "
            "E.NUMERO, E.COMPLEMENTO, E.BAIRRO, C.CIDADE, C.UF from PESSOAS P left join ENDERECOS E on (E.ID = "
            "P.ENDERECO) left join CIDADES C on (C.CODIGO = E.CIDADE) where P.CPF_CNPJ = :CPF_CNPJ order by P.CODIGO");
        q.ParamByName("CPF_CNPJ")->SetAsString(documento);
        q.ExecQuery();
        TPessoaNota p;
        // Nobody found: the record goes back as created, and the callers look at Achou before
        // using anything in it.
        if (q.Eof()) return p;
        p.Achou = true;
        p.Codigo = q.Fields(0)->AsInteger();
        // The order here is the order of the select's columns after the code: column 1 goes to
        // Nome and column 11 to UF. A column inserted in the select needs its pointer at the same
        // place, and the count in the loop raised.
        std::string* textos[] = {&p.Nome, &p.TipoPessoa, &p.RG_IE, &p.Telefone, &p.CEP, &p.Logradouro,
                                 &p.Numero, &p.Complemento, &p.Bairro, &p.Cidade, &p.UF};
        for (int i = 0; i < 11; ++i) *textos[i] = q.Fields(i + 1)->AsString();
        return p;
    });
}

// An empty text is stored as null, so a piece missing from the register also removes what was
// copied from the previous person.
void AtribuirTexto(TField* f, const std::string& v) {
    if (v.empty()) f->Clear();
    else f->SetAsString(v);
}

void TDMNotasFiscais::cpfCnpjDestinatarioValidate(TField& Campo) {
    TDataSet& d = Campo.DataSet();
    static const char* const campos[] = {"NOME_DESTINATARIO",     "CODIGO_DESTINATARIO",     "IE_DESTINATARIO",
                                         "TELEFONE_DESTINATARIO", "CEP_DESTINATARIO",        "LOGRADOURO_DESTINATARIO",
                                         "NUMERO_DESTINATARIO",   "COMPLEMENTO_DESTINATARIO", "BAIRRO_DESTINATARIO",
                                         "MUNICIPIO_DESTINATARIO", "UF_DESTINATARIO"};
    if (Campo.AsString().empty()) {
        // Removing the number removes everything that was copied with it, so the note does not
        // keep the name or address of a recipient it no longer has.
        for (const char* c : campos) d.FieldByName(c)->Clear();
        return;
    }
    const TPessoaNota p = PessoaPorDocumento(FBancoDados, Campo.AsString());
    // Raising during validation refuses the number, and the fields below keep what they had, since
    // none has been touched yet.
    if (!p.Achou) throw rtl::Exception("CPF/CNPJ não cadastrado");
    d.FieldByName("CODIGO_DESTINATARIO")->SetAsInteger(p.Codigo);
    AtribuirTexto(d.FieldByName("NOME_DESTINATARIO"), p.Nome);
    // The register keeps the state registration and the identity card number in one column. Only
    // for a company, type "J", is it a state registration; for anybody else the field is cleared.
    AtribuirTexto(d.FieldByName("IE_DESTINATARIO"), p.TipoPessoa == "J" ? p.RG_IE : std::string());
    AtribuirTexto(d.FieldByName("TELEFONE_DESTINATARIO"), p.Telefone);
    AtribuirTexto(d.FieldByName("CEP_DESTINATARIO"), p.CEP);
    AtribuirTexto(d.FieldByName("LOGRADOURO_DESTINATARIO"), p.Logradouro);
    AtribuirTexto(d.FieldByName("NUMERO_DESTINATARIO"), p.Numero);
    AtribuirTexto(d.FieldByName("COMPLEMENTO_DESTINATARIO"), p.Complemento);
    AtribuirTexto(d.FieldByName("BAIRRO_DESTINATARIO"), p.Bairro);
    AtribuirTexto(d.FieldByName("MUNICIPIO_DESTINATARIO"), p.Cidade);
    AtribuirTexto(d.FieldByName("UF_DESTINATARIO"), p.UF);
}

void TDMNotasFiscais::cpfCnpjLocalValidate(TField& Campo) {
    // The data set is taken from the field, so the same code fills the delivery place and the
    // pick-up place.
    TDataSet& d = Campo.DataSet();
    if (Campo.AsString().empty()) {
        for (const char* c : {"NOME", "CEP", "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "UF"})
            d.FieldByName(c)->Clear();
        return;
    }
    const TPessoaNota p = PessoaPorDocumento(FBancoDados, Campo.AsString());
    if (!p.Achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {std::string("CPF/CNPJ"), Campo.AsString()}));
    AtribuirTexto(d.FieldByName("NOME"), p.Nome);
    // The postal code goes in as digits alone here, while the recipient's is copied as registered.
    AtribuirTexto(d.FieldByName("CEP"), rtl::SomenteNumeros(p.CEP));
    AtribuirTexto(d.FieldByName("LOGRADOURO"), p.Logradouro);
    AtribuirTexto(d.FieldByName("NUMERO"), p.Numero);
    AtribuirTexto(d.FieldByName("COMPLEMENTO"), p.Complemento);
    AtribuirTexto(d.FieldByName("BAIRRO"), p.Bairro);
    AtribuirTexto(d.FieldByName("CIDADE"), p.Cidade);
    AtribuirTexto(d.FieldByName("UF"), p.UF);
}

void TDMNotasFiscais::cpfCnpjTransportadorSetText(TField& Campo, const std::string& Texto) {
    // A text of blanks clears the field; passed on to FormatarCPFCNPJNota it would come back as
    // "000.000.000-00".
    if (rtl::Trim(Texto).empty()) Campo.Clear();
    else Campo.SetAsString(FormatarCPFCNPJNota(Texto));
}

// ---- Small operations ----------------------------------------------------------------

void TDMNotasFiscais::Desistir(bool Manter) {
    // Checked before anything is undone. The authorization exists at the tax authority whether or
    // not the note is saved, so giving up here would lose the only local record of its protocol.
    if (AutorizacaoNaoGravada())
        throw rtl::Exception(rtl::Format(
            "A NF-e foi autorizada pela SEFAZ (protocolo %s), mas a nota fiscal ainda não foi gravada.\r\n\r\n"
            "Grave a nota fiscal: desistir da edição descartaria a autorização.",
            {rtl::Trim(TabelaPrincipal.FieldByName("NFE_PROTOCOLO_AUTORIZACAO")->AsString())}));
    // Here it is not known whether the document was accepted, so the edit may not be dropped
    // either. The condition on the state lets a note that is not being edited through.
    if (FEnvioSemResposta && db::InEditModes(TabelaPrincipal.State()))
        throw rtl::Exception("A NF-e foi enviada à SEFAZ e a resposta não chegou; a nota fiscal ainda não foi "
                             "gravada.\r\n\r\nGrave a nota fiscal e consulte a situação da NF-e.");
    // Read before the edit is cancelled, because cancelling can scroll the header, and
    // TabelaPrincipalAfterScroll resets this flag.
    const bool guardado = FGuardadoAntesDoEnvio;
    TDMCadastro1xNQUARV::Desistir(Manter);
    FEditandoObservacoes = false;
    FVerificarNumero = false;
    FGuardadoAntesDoEnvio = false;
    // The document committed before its sending stays: the note shows it.
    if (guardado && TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
        // The row is read again first, as it brings the REPOSITORIO_ID under which the stored
        // document is then opened.
        TabelaPrincipal.RefreshRecord();
        reabrirRepositorio();
    }
}

void TDMNotasFiscais::EditarObservacoes() {
    // Set before Alterar, so that what runs on entering the edit already knows it is limited to
    // the observations; Desistir resets it.
    FEditandoObservacoes = true;
    Alterar();
}

int TDMNotasFiscais::GetIDNotaFiscal() { return TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->AsInteger(); }

void TDMNotasFiscais::SetDadosAtualizando(bool Valor) {
    // The loaded copy changes along with the stored setting, so the running module sees the new
    // value without reading the settings again.
    FConfig.DadosAtualizando = Valor;
    GravarConfiguracao("notasfiscais.dados.atualizando", TipoConfigInteiro, rtl::Variant(Valor ? 1 : 0), FBancoDados,
                       false, rtl::Variant(std::string("0")));
}

void TDMNotasFiscais::SetPermitirEdicao(bool Valor) {
    // The permission is kept per note, with the id at the end of the key: note 123 uses
    // "notasfiscais.permitir_edicao.123". The current note must therefore be the one meant.
    GravarConfiguracao("notasfiscais.permitir_edicao." + std::to_string(GetIDNotaFiscal()), TipoConfigBooleano,
                       rtl::Variant(Valor ? 1 : 0), FBancoDados, false, rtl::Variant(std::string("0")));
}

bool TDMNotasFiscais::PermitirEdicao() {
    // Read from the database at each call and not kept in FConfig, since it differs from note to
    // note. A note without the setting gives false.
    return LerConfiguracaoBool("notasfiscais.permitir_edicao." + std::to_string(GetIDNotaFiscal()), false, false,
                               FBancoDados);
}

// Turns a percentage over the sum of the items' totals into the header's discount. With items of
// 100.00 and 50.00 and 10 per cent, the discount is 15.00. Services do not enter the sum.
void TDMNotasFiscais::AplicarPercentualDesconto(double Percentual) {
    rtl::Currency soma;
    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
        soma += TabelaDetalhe.FieldByName("VALOR_TOTAL")->AsCurrency();
    // With no items, or with totals that add up to zero, there is nothing to share a discount
    // over, and the one already in the header stays.
    if (soma == rtl::Currency()) return;
    // Worked out in exact arithmetic and rounded once, at the end: 7.5 per cent of 33.33 is
    // 2.49975, which gives 2.50.
    const rtl::Currency desconto = r2(TValorExato(soma) * TValorExato::Decimal(Percentual) / 100);
    if (!InEditModes(TabelaPrincipal.State())) TabelaPrincipal.Edit();
    // Setting the field runs its OnChange, which shares the amount over the rows through
    // RateioValor, so the items are not touched here.
    TabelaPrincipal.FieldByName("VALOR_DESCONTO")->SetAsCurrency(desconto);
}

void TDMNotasFiscais::EditarGuiaTransitoAgro() {
    // Read again so that the choice below rests on what is stored for the note.
    reabrirNota(dstGuiaTransitoAgro, GetIDNotaFiscal());
    // A new guide gets the note's id, ITEM 1 and TIPO 0 from its OnNewRecord; an existing one is
    // edited, so the note does not end up with two.
    if (dstGuiaTransitoAgro.IsEmpty()) dstGuiaTransitoAgro.Append();
    else dstGuiaTransitoAgro.Edit();
}

}  // namespace quarv
