/*
 * Writes a period's settled purchases and received invoices as a Domínio import text.
 * ExportarDominio settles the folder with the user and hands over to GerarArquivoDominio, which
 * emits the company header, then walks the payments query and after it the receipts query, turning
 * each row into a settlement record followed by its accounting entry. Both passes share one layout
 * and one set of account caches, and the history templates are read before the first row. The file
 * is saved only after both passes end, so an exception on a row leaves before the save.
 */
#include "business/declarations/ExportarDados.h"

#include <unordered_map>

#include "business/declarations/ConfigDominioDados.h"
#include "business/declarations/LayoutDominioC.h"
#include "business/declarations/TiposDominioC.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {

// The note's own data wins through coalesce; a purchase without a linked note falls back on the
// columns of COMPRAS and PAGAR. A payable whose PARCELA is null is matched by its document number
// instead: order 123, instalment 2 gives "0000123/02", which fills the CHAR(10). The last two
// conditions drop rows with no model or with a null or zero number. The column names selected here
// are also the markers a 5110 history template can use.
const char* const sqlPagamentosDominio =
    "select coalesce(n.MODELO, c.MODELO) MODELO, coalesce(n.SERIE, c.SERIE) SERIE, "
    "coalesce(n.NUMERO, c.NOTAFISCAL) NOTAFISCAL, coalesce(pn.DATA_VENCTO, p.DATAVENCTO) DATAVENCTO, "
    "pm.DATAPAGTO, pm.VALORPAGO, pm.JUROPAGO, pm.DESCONTO, "
    "(select CODIGO_DOMINIO from TIPO_DF where CODIGO = c.MODELO) COD_ESP_NOTA, "
    "(select DESCRICAO from TIPO_DF where CODIGO = c.MODELO) DESCRICAO_MODELO, "
    "p.FORNECEDOR, pe.NOME_RAZAOSOCIAL NOME_FORNECEDOR, pm.CONTA, ct.NUMERO, p.HISTORICO, ch.NUMCHEQUE "
    "from COMPRAS c "
    "inner join PCCOMPRA pcc on (pcc.NUMPEDIDO = c.NUMPEDIDO) "
    "inner join PAGAR p on (p.COMPRA = pcc.NUMPEDIDO and (p.PARCELA = pcc.PARCELA or (p.PARCELA is null and "
    "p.NUMERO_DOCUMENTO = cast(lpad(pcc.NUMPEDIDO, 7, '0') || '/' || lpad(pcc.PARCELA, 2, 0) as CHAR(10))))) "
    "inner join PAGAMENTOS pm on (pm.ID = p.ID) "
    "inner join PESSOAS pe on (pe.CODIGO = p.FORNECEDOR) "
    "inner join CONTAS ct on (ct.CODIGO = pm.CONTA) "
    "left join NOTASFISCAIS n on (n.ID_NOTAFISCAL = c.ID_NOTAFISCAL) "
    "left join PARCELAS_NOTAFISCAL pn on (pn.ID_NOTAFISCAL = n.ID_NOTAFISCAL and pn.NUMERO = p.NUMERO_DOCUMENTO) "
    "left join CHEQUE_PAGAMENTO chp on (chp.PAGAR_ID = pm.ID and chp.PAGAMENTO_NUMPAG = pm.NUMPAG) "
    "left join CHEQUES ch on (ch.NUMLANCTO = chp.CHEQUE_NUMLANCTO) "
    "where pm.DATAPAGTO between :DATA_INICIAL and :DATA_FINAL "
    "and coalesce(n.MODELO, c.MODELO) is not null "
    "and coalesce(n.NUMERO, coalesce(c.NOTAFISCAL, 0)) <> 0";

// The exists test, unlike a join to VENDAS_NOTASFISCAIS, cannot repeat a receivable when several
// link rows match. Only notes with SITUACAO 0 take part, so receipts of a note in another state
// stay out. The due date comes from the note's instalment when its number equals NUMDOC, otherwise
// from the receivable.
const char* const sqlRecebimentosDominio =
    "select n.MODELO, n.SERIE, n.NUMERO NOTAFISCAL, coalesce(pn.DATA_VENCTO, r.DATAVENCTO) DATAVENCTO, "
    "rb.DATAREC, rb.VALORREC, rb.MULTAREC, rb.JUROREC, rb.DESCONTO, "
    "(select CODIGO_DOMINIO from TIPO_DF where CODIGO = n.MODELO) COD_ESP_NOTA, "
    "(select DESCRICAO from TIPO_DF where CODIGO = n.MODELO) DESCRICAO_MODELO, "
    "r.CLIENTE, pe.NOME_RAZAOSOCIAL NOME_CLIENTE, rb.CONTA, ct.NUMERO, r.HISTORICO "
    "from NOTASFISCAIS n "
    // A note issued from a sale reaches the sale's receivables through
    // VENDAS_NOTASFISCAIS (they carry no ID_NOTAFISCAL of their own).
    "inner join RECEBER r on (r.ID_NOTAFISCAL = n.ID_NOTAFISCAL or (r.ID_NOTAFISCAL is null and exists (select 1 "
    "from VENDAS_NOTASFISCAIS vn where vn.ID_NOTAFISCAL = n.ID_NOTAFISCAL and vn.NUMERO = r.NUMFATURA))) "
    "inner join RECEBIMENTOS rb on (rb.NUMDOC = r.NUMDOC) "
    "inner join PESSOAS pe on (pe.CODIGO = r.CLIENTE) "
    "inner join CONTAS ct on (ct.CODIGO = rb.CONTA) "
    "left join PARCELAS_NOTAFISCAL pn on (pn.ID_NOTAFISCAL = n.ID_NOTAFISCAL and pn.NUMERO = r.NUMDOC) "
    "where rb.DATAREC between :DATA_INICIAL and :DATA_FINAL "
    "and n.SITUACAO = 0 "
    "and n.MODELO is not null "
    "and coalesce(n.NUMERO, 0) <> 0";

const char* const especieNaoConfigurada = "Código de Espécie de Nota não configurado para o modelo";

// The account lookups of one export, each asked once per code.
class TContasDominio {
public:
    const std::string& Fornecedor(int Codigo) { return buscar(FFornecedores, Codigo, TDMConfigDominio::ContaContabilFornecedor); }
    const std::string& Cliente(int Codigo) { return buscar(FClientes, Codigo, TDMConfigDominio::ContaContabilCliente); }
    const std::string& Conta(int Codigo) { return buscar(FContas, Codigo, TDMConfigDominio::ContaContabilConta); }

private:
    // The reference returned stays valid as long as the object lives: an unordered_map keeps its
    // elements in place when it grows, and nothing here erases one. An empty answer is stored like
    // any other; the callers decide that it is an error.
    static const std::string& buscar(std::unordered_map<int, std::string>& m, int Codigo, std::string (*Ler)(int)) {
        auto it = m.find(Codigo);
        if (it == m.end()) it = m.emplace(Codigo, Ler(Codigo)).first;
        return it->second;
    }
    // One map per kind, because code 5 may be a supplier, a client and a bank account at once,
    // each with its own ledger account.
    std::unordered_map<int, std::string> FFornecedores, FClientes, FContas;
};

// Does not return, and the callers count on it: the entry's Gravar comes right after the checks
// that call this.
[[noreturn]] void ErroConta(const char* Registro, const char* Frase, int Codigo, const std::string& Nome) {
    throw Exception(Format("%s: %s [%d: %s]", {Registro, Frase, Codigo, Nome}));
}

// The species code of the row; its message when the model has none.
void DefinirEspecie(TRegistroGerado& r, int Campo, const char* Registro, db::TIBSQL& q) {
    // The code is put in the record first and then read back as text, so the test is on what the
    // record holds. A null code arrives as empty text through TextoDoCampo and raises the error as
    // well.
    r.SetCampo(Campo, Variant(TextoDoCampo(q.FieldByName("COD_ESP_NOTA"))));
    if (r.GetCampo(Campo).AsString().empty())
        throw Exception(Format("%s: %s [%s: %s]", {Registro, especieNaoConfigurada, TrimRight(TextoDoCampo(q.FieldByName("MODELO"))),
                                                  TextoDoCampo(q.FieldByName("DESCRICAO_MODELO"))}));
}

}  // namespace

// The pointer is dereferenced at once, so it must point to a field; SubstituirMarcadores tests
// what FindField returned before calling.
std::string TextoDoCampo(const db::TField* Campo) { return Campo->IsNull() ? std::string() : Campo->AsString(); }

std::string TDMExportar::NomeArquivoDominio(const std::string& Pasta, const std::string& CNPJCPF, TDateTime DataInicial,
                                            TDateTime DataFinal) {
    // January 2025 ends in "_20250101_20250131.txt". No time of day enters the name, so exporting
    // the same period to the same folder again gives the same name.
    return IncludeTrailingPathDelimiter(Pasta) + "DOMINIO_LC_" + rtl::CaracteresCPFCNPJ(CNPJCPF) + "_" +
           FormatDateTime("yyyymmdd", DataInicial) + "_" + FormatDateTime("yyyymmdd", DataFinal) + ".txt";
}

std::string TDMExportar::SubstituirMarcadores(const std::string& Modelo, const db::TDataSet& Linha) {
    std::string r = Modelo;
    size_t i = r.find('[');
    while (i != std::string::npos) {
        // The name runs to the first "]" after the "[", so "[a[b]" is one marker called "a[b".
        // With no "]" ahead the rest of the template stays as typed.
        const size_t f = r.find(']', i + 1);
        if (f == std::string::npos) break;
        const std::string marcador = r.substr(i, f - i + 1);
        const db::TField* campo = Linha.FindField(marcador.substr(1, marcador.size() - 2));
        const std::string valor = campo ? TextoDoCampo(campo) : "*";
        // With "NF [NOTAFISCAL]" the marker starts at 3 and is 12 long; the value 123 takes its
        // place and the search goes on from 6.
        r.replace(i, marcador.size(), valor);
        // A value is data: a marker written inside it is not replaced again.
        i = r.find('[', i + valor.size());
    }
    return r;
}

std::string TDMExportar::MontarHistoricoDominio(const std::string& Registro, const db::TDataSet& Linha) {
    std::string modelo;
    // Reads the setting at every call. GerarArquivoDominio reads both templates once and calls
    // SubstituirMarcadores itself, which spares a read per row.
    LerConfiguracao("exportar.dominio.reg_" + Registro + ".historico", "[HISTORICO]", true, modelo);
    return SubstituirMarcadores(modelo, Linha);
}

std::string TDMExportar::GerarArquivoDominio(const std::string& Pasta, TDateTime DataInicial, TDateTime DataFinal) {
    using namespace dominio;
    auto layout = TLayoutDominioC::Create();
    // Serves the header record and the file name, so both speak of the same company.
    const std::string cnpj = Parametros().GetCNPJCPF();
    auto r0000 = layout->Registro0000();
    r0000.SetIdentificacao("0000");
    // The layout holds the company's inscription in digits: an alphanumeric
    // CNPJ stops the file before anything is written.
    r0000.SetInscricao(DigitosCPFCNPJDoLeiaute(cnpj, "0000: inscrição da empresa", "arquivo da Domínio"));
    r0000.Gravar();

    TContasDominio contas;
    std::string historico5110, historico5210;
    LerConfiguracao("exportar.dominio.reg_5110.historico", "[HISTORICO]", true, historico5110);
    LerConfiguracao("exportar.dominio.reg_5210.historico", "[HISTORICO]", true, historico5210);

    // Runs one query over the period, both ends included, and calls linha with the cursor on each
    // row. The guard is declared after the query and is therefore destroyed before it. Commit is
    // reached only when no row threw.
    auto consultar = [&](const char* sql, auto&& linha) {
        db::TIBSQL q;
        db::TTransactionGuard guarda(*CriarTransacao(q));
        q.SQL().SetText(sql);
        q.ParamByName("DATA_INICIAL")->SetAsDateTime(DataInicial);
        q.ParamByName("DATA_FINAL")->SetAsDateTime(DataFinal);
        for (q.ExecQuery(); !q.Eof(); q.Next()) linha(q);
        q.Close();
        guarda.Commit();
    };

    consultar(sqlPagamentosDominio, [&](db::TIBSQL& q) {
        auto r = layout->Registro5100();
        r.SetIdentificacao("5100");
        DefinirEspecie(r, 2, "5100", q);
        r.SetSerie(TextoDoCampo(q.FieldByName("SERIE")));
        r.SetNumero(TextoDoCampo(q.FieldByName("NOTAFISCAL")));
        r.SetDataVencimento(q.FieldByName("DATAVENCTO")->AsDateTime());
        r.SetDataPagamento(q.FieldByName("DATAPAGTO")->AsDateTime());
        r.SetValorRecebido(q.FieldByName("VALORPAGO")->AsCurrency());
        r.SetValorJuros(q.FieldByName("JUROPAGO")->AsCurrency());
        // The payments query has no column for a fine, so the field is written as zero.
        r.SetValorMulta(Currency());
        r.SetValorDesconto(q.FieldByName("DESCONTO")->AsCurrency());
        // Fields 12 to 18 have no source here and get an explicit zero, which comes out as "0"
        // between the bars and not as an empty field.
        for (int c = 12; c <= 18; ++c) r.SetCampo(c, Variant(Currency()));
        r.Gravar();

        const int fornecedor = q.FieldByName("FORNECEDOR")->AsInteger();
        const int conta = q.FieldByName("CONTA")->AsInteger();
        // The entry follows its own 5100 and repeats its date and amount. A payment debits the
        // supplier and credits the account the money left.
        auto e = layout->Registro5110();
        e.SetIdentificacao("5110");
        e.SetData(q.FieldByName("DATAPAGTO")->AsDateTime());
        e.SetContaDebito(contas.Fornecedor(fornecedor));
        e.SetContaCredito(contas.Conta(conta));
        e.SetValor(q.FieldByName("VALORPAGO")->AsCurrency());
        e.SetHistorico(SubstituirMarcadores(historico5110, q.Current()));
        // The supplier is tested before the account, so when both lack a ledger account the
        // message names the supplier.
        if (e.GetContaDebito().empty())
            ErroConta("5110", "Conta contábil não configurada para o fornecedor", fornecedor,
                      TextoDoCampo(q.FieldByName("NOME_FORNECEDOR")));
        if (e.GetContaCredito().empty())
            ErroConta("5110", "Conta contábil não configurada para a conta", conta, TextoDoCampo(q.FieldByName("NUMERO")));
        e.Gravar();
    });

    consultar(sqlRecebimentosDominio, [&](db::TIBSQL& q) {
        auto r = layout->Registro5200();
        r.SetIdentificacao("5200");
        DefinirEspecie(r, 2, "5200", q);
        r.SetSerie(TextoDoCampo(q.FieldByName("SERIE")));
        r.SetNumero(TextoDoCampo(q.FieldByName("NOTAFISCAL")));
        r.SetDataVencimento(q.FieldByName("DATAVENCTO")->AsDateTime());
        r.SetDataPagamento(q.FieldByName("DATAREC")->AsDateTime());
        r.SetValorRecebido(q.FieldByName("VALORREC")->AsCurrency());
        r.SetValorJuros(q.FieldByName("JUROREC")->AsCurrency());
        r.SetValorMulta(q.FieldByName("MULTAREC")->AsCurrency());
        r.SetValorDesconto(q.FieldByName("DESCONTO")->AsCurrency());
        // A receipt record is longer than a payment one: ten zeros here, fields 12 to 21, against
        // seven there.
        for (int c = 12; c <= 21; ++c) r.SetCampo(c, Variant(Currency()));
        r.Gravar();

        const int cliente = q.FieldByName("CLIENTE")->AsInteger();
        const int conta = q.FieldByName("CONTA")->AsInteger();
        auto e = layout->Registro5210();
        e.SetIdentificacao("5210");
        e.SetData(q.FieldByName("DATAREC")->AsDateTime());
        // The sides are the reverse of a payment: the account that received the money is debited
        // and the client credited.
        e.SetContaDebito(contas.Conta(conta));
        e.SetContaCredito(contas.Cliente(cliente));
        e.SetValor(q.FieldByName("VALORREC")->AsCurrency());
        e.SetHistorico(SubstituirMarcadores(historico5210, q.Current()));
        if (e.GetContaCredito().empty())
            ErroConta("5210", "Conta contábil não configurada para o cliente", cliente,
                      TextoDoCampo(q.FieldByName("NOME_CLIENTE")));
        if (e.GetContaDebito().empty())
            ErroConta("5210", "Conta contábil não configurada para a conta", conta, TextoDoCampo(q.FieldByName("NUMERO")));
        e.Gravar();
    });

    const std::string arquivo = NomeArquivoDominio(Pasta, cnpj, DataInicial, DataFinal);
    layout->SalvarArquivo(arquivo);
    return arquivo;
}

void TDMExportar::ExportarDominio(db::TIBDatabase*, const std::string& Pasta, TDateTime DataInicial,
                                  TDateTime DataFinal) {
    if (!DirectoryExists(Pasta)) {
        // A refusal ends the export quietly, with no file and no message, before any query runs.
        if (!Confirmar(Format("Diretório '%s' não existe. Deseja criá-lo agora?", {Pasta}))) return;
        if (!ForceDirectories(Pasta)) throw Exception(Format("Não foi possível criar o diretório '%s'.", {Pasta}));
    }
    const std::string arquivo = GerarArquivoDominio(Pasta, DataInicial, DataFinal);
    ui::ShowMessage("Arquivo gerado com sucesso no caminho " + arquivo);
}

}  // namespace quarv
