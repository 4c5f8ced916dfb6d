// The sale's customer, carrier and term, and the register look-ups behind
// them and behind the payment rows.
#include <cmath>

#include "business/finance/LimiteCredito.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "pos/DMVenda.h"
#include "pos/DMVendaInterno.h"
#include "pos/Dados.h"

namespace quarv::pdv {

using db::TField;
using db::TIBQuery;
using db::TIBSQL;
using rtl::Currency;
using namespace venda;

// Each optional filter pairs with a switch parameter: at 0 the condition holds for every row, at 1
// the value beside it is compared. A CODIGO of 0 likewise means any code, so code 0 can't be
// looked up by itself. The statements are only prepared here; the openers below must set every
// parameter, because a value left from the last opening would filter the next one.
void TDMVenda::CriarConsultasCadastro() {
    db::TIBDatabase& bd = FDados.ConexaoQUARV;
    // ENDERECO_ID is the key of the person's address, while ENDERECO is display text: "Rua A" with
    // number 10 gives "Rua A, 10", and an empty number drops the comma. The address and city are
    // left joins, so a customer without an address is still found, with those columns null.
    PrepararConsulta(
        *FqryClientes, bd,
        "select CL.CODIGO, PE.NOME_RAZAOSOCIAL, PE.APELIDO_FANTASIA, PE.CPF_CNPJ, PE.RG_IE, PE.ENDERECO ENDERECO_ID,\n"
        "  cast(trim(coalesce(EN.LOGRADOURO, '')) || iif(coalesce(EN.NUMERO, '') = '', '', ', ' || EN.NUMERO) "
        "as varchar(140)) ENDERECO,\n"
        "  EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF, PE.TELEFONE, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO\n"
        "from CLIENTES CL\ninner join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\nleft join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "where (CL.CODIGO = :CODIGO or :CODIGO = 0)\n"
        "and ((:_NOMERAZAO = 0 or PE.NOME_RAZAOSOCIAL like :NOMERAZAO)\n"
        "or (:_APELIDOFANTASIA = 0 or PE.APELIDO_FANTASIA like :APELIDOFANTASIA))\n"
        "and (:MOSTRAR_INATIVOS = 1 or CL.SITUACAO <> :SITUACAO_INATIVO)\n"
        "and (:MOSTRAR_NEGATIVADOS = 1 or CL.SITUACAO <> :SITUACAO_NEGATIVADO)\n"
        "order by PE.NOME_RAZAOSOCIAL");
    // The condition on p.SITUACAO discards the null rows of the left join, so a carrier without a
    // person row never comes back.
    PrepararConsulta(*FqryTransportador, bd,
                     "select t.CODIGO, p.NOME_RAZAOSOCIAL, p.APELIDO_FANTASIA, p.CPF_CNPJ, p.RG_IE, t.RNTRC, t.ROTA\n"
                     "from TRANSPORTADORES t left join PESSOAS p on (p.CODIGO = t.CODIGO)\n"
                     "where p.SITUACAO = 0\nand (:CODIGO = 0 or t.CODIGO = :CODIGO)\n"
                     "and (:_NOME_RAZAOSOCIAL = 0 or p.NOME_RAZAOSOCIAL like :NOME_RAZAOSOCIAL)\n"
                     "order by p.NOME_RAZAOSOCIAL");
    // Only terms with SITUACAO 'A' are returned, so an inactive term counts as not found even when
    // asked for by its code. QTD_ITPRAZO counts the term's rows in ITPRAZO;
    // DataSetVendaPRAZOValidate holds it against QTPARC.
    PrepararConsulta(*FqryPrazos, bd,
                     "select pz.CODIGO, pz.DESCRICAO, pz.TIPOVENDA, pz.ACRESCIMO, pz.ENTRADA, pz.QTPARC,\n"
                     "  (select count(*) from ITPRAZO i where i.CODIGO = pz.CODIGO) QTD_ITPRAZO\n"
                     "from PRAZOS pz\nwhere (pz.CODIGO = :CODIGO or :CODIGO = 0)\n"
                     "and (:_DESCRICAO = 0 or pz.DESCRICAO like :DESCRICAO)\nand (pz.SITUACAO = 'A')\n"
                     "order by pz.DESCRICAO");
    // The description is matched with LIKE, so a caller may pass a pattern, but the SIGLA must be
    // equal. TIPO is what DataSetVendaPRAZOChange reads to decide which payment rows fit a term.
    PrepararConsulta(*FqryFormaPagto, bd,
                     "select FP.CODIGO, FP.DESCRICAO, FP.SIGLA, FP.TIPO, FP.TIPO_CONTA, FP.CONTA, CT.NUMERO NUMERO_CONTA,\n"
                     "  FP.TAXA_ADM, FP.DIAS_CREDITO, FP.DATA_CREDITO_PROXIMO_DIA_UTIL, FP.TIPO_CONVENIO, FP.PESSOA,\n"
                     "  PE.NOME_RAZAOSOCIAL NOME_CONVENIADO,\n"
                     "  FP.TEF, FP.TIPO_NFCE, FP.PREENCHER_VALOR_PDV\n"
                     "from FORMA_PAGAMENTO FP\nleft join CONTAS CT on (CT.CODIGO = FP.CONTA)\n"
                     "left join PESSOAS PE on (PE.CODIGO = FP.PESSOA)\n"
                     "where (FP.CODIGO = :CODIGO or :CODIGO = 0)\n"
                     "and (:temDESCRICAO = 0 or FP.DESCRICAO like :DESCRICAO)\n"
                     "and (:temSIGLA = 0 or FP.SIGLA = :SIGLA)\n"
                     "and (:temTIPO = 0 or FP.TIPO = :TIPO)\n"
                     "order by FP.CODIGO");
    PrepararConsulta(*FqryConvenios, bd,
                     "select CV.CODIGO, PE.NOME_RAZAOSOCIAL, CV.SITUACAO_PROMOCIONAL\n"
                     "from CONVENIO CV inner join PESSOAS PE on (PE.CODIGO = CV.CODIGO)\n"
                     "where (CV.CODIGO = :CODIGO or :CODIGO = 0)\n"
                     "and (:temNOME = 0 or PE.NOME_RAZAOSOCIAL like :NOME)\n"
                     "order by PE.NOME_RAZAOSOCIAL");
    // The account number must match exactly. The bank is a left join, so an account whose bank
    // isn't registered is still listed, with an empty description.
    PrepararConsulta(*FqryContas, bd,
                     "select CT.CODIGO, CT.NUMERO, BC.NOME DESCRICAO\n"
                     "from CONTAS CT left join BANCOS BC on (BC.NUMBANCO = CT.NUMBANCO)\n"
                     "where (CT.CODIGO = :CODIGO or :CODIGO = 0)\n"
                     "and (:temNUMERO = 0 or CT.NUMERO = :NUMERO)\n"
                     "order by CT.NUMERO");
}

namespace {

// Captions for the search window. FindField yields null for a column the query lacks, so a column
// dropped from the select is skipped here instead of raising.
void RotularClientes(TIBQuery& q) {
    static const std::pair<const char*, const char*> rotulos[] = {
        {"CODIGO", "Código"},   {"NOME_RAZAOSOCIAL", "Nome/Razão Social"}, {"APELIDO_FANTASIA", "Apelido/Nome de Fantasia"},
        {"CPF_CNPJ", "CPF/CNPJ"}, {"RG_IE", "RG/IE"},                      {"ENDERECO", "Endereço"},
        {"BAIRRO", "Bairro"},   {"CEP", "CEP"},                            {"CIDADE", "Cidade"},
        {"UF", "UF"},           {"TELEFONE", "Telefone"}};
    for (const auto& [campo, rotulo] : rotulos)
        if (TField* f = q.FindField(campo)) f->SetDisplayLabel(rotulo);
}

// The one way the customer query is opened, by code (padrao empty) or by name pattern (codigo 0).
// Without mostrarTodos, customers with SITUACAO "I" or "N" are left out, so a lookup by code
// reports them as not found.
void AbrirClientes(TIBQuery& q, int codigo, const std::string& padrao, bool mostrarTodos) {
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(codigo);
        // Both name switches must go up together. The SQL joins the two name tests with "or", so
        // one switch left at 0 would make the whole group true and the pattern would filter
        // nothing.
        const int nome = padrao.empty() ? 0 : 1;
        c.ParamByName("_NOMERAZAO")->SetAsInteger(nome);
        c.ParamByName("NOMERAZAO")->SetAsString(padrao);
        c.ParamByName("_APELIDOFANTASIA")->SetAsInteger(nome);
        c.ParamByName("APELIDOFANTASIA")->SetAsString(padrao);
        c.ParamByName("MOSTRAR_INATIVOS")->SetAsInteger(mostrarTodos ? 1 : 0);
        c.ParamByName("MOSTRAR_NEGATIVADOS")->SetAsInteger(mostrarTodos ? 1 : 0);
        c.ParamByName("SITUACAO_INATIVO")->SetAsString("I");
        c.ParamByName("SITUACAO_NEGATIVADO")->SetAsString("N");
    });
    RotularClientes(q);
}

// Same convention as AbrirClientes: code 0 means any carrier and an empty pattern means any name.
// Only the NOME_RAZAOSOCIAL is searched, not the APELIDO_FANTASIA.
void AbrirTransportadores(TIBQuery& q, int codigo, const std::string& padrao) {
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(codigo);
        c.ParamByName("_NOME_RAZAOSOCIAL")->SetAsInteger(padrao.empty() ? 0 : 1);
        c.ParamByName("NOME_RAZAOSOCIAL")->SetAsString(padrao);
    });
    // Every column within the search window's width.
    Rotular(q, {{"CODIGO", "Código", "00000", 6},
                {"NOME_RAZAOSOCIAL", "Nome / Razão Social", "", 24},
                {"APELIDO_FANTASIA", "Apelido / Fantasia", "", 14},
                {"CPF_CNPJ", "CPF / CNPJ", "", 18},
                {"RG_IE", "RG / IE", "", 10},
                {"RNTRC", "", "", -1},
                {"ROTA", "Rota", "", 8}});
}

}  // namespace

// ---- Customer ------------------------------------------------------------------------------

void TDMVenda::DataSetVendaCLIENTEValidate() {
    // Runs for every way a customer reaches the sale: typed code, name search or document. It
    // copies the register's data into the sale row and then into the receipt. Raising here refuses
    // the new code.
    TField& cliente = V("CLIENTE");
    if (cliente.IsNull()) {
        SetCampoSilencioso(V("NOME_CLIENTE"), rtl::Variant(std::string()));
        AtualizarDadosClienteCupom();
        return;
    }
    TIBQuery& q = *FqryClientes;
    BD();
    // The flag is up only while AtualizarDadosCliente sets the field. A customer with SITUACAO "I"
    // or "N" is therefore accepted when found by document, but refused when the code is typed.
    AbrirClientes(q, cliente.AsInteger(), "", CarregandoClientePeloCPFCNPJ);
    try {
        if (q.IsEmpty()) throw rtl::Exception("Código não encontrado");
        // The name is written silently because its change handler starts a customer search, which
        // would set CLIENTE again from inside its own validation.
        SetCampoSilencioso(V("NOME_CLIENTE"), q.FieldByName("NOME_RAZAOSOCIAL")->AsVariant());
        SetCampoSilencioso(V("CPFCNPJ_CLIENTE"), q.FieldByName("CPF_CNPJ")->AsVariant());
        SetCampoSilencioso(V("ENDERECO"), q.FieldByName("ENDERECO_ID")->AsVariant());
        SetCampoSilencioso(V("LOGRADOURO_CLIENTE"), q.FieldByName("LOGRADOURO")->AsVariant());
        SetCampoSilencioso(V("NUMERO_CLIENTE"), q.FieldByName("NUMERO")->AsVariant());
        SetCampoSilencioso(V("COMPLEMENTO_CLIENTE"), q.FieldByName("COMPLEMENTO")->AsVariant());
        SetCampoSilencioso(V("BAIRRO_CLIENTE"), q.FieldByName("BAIRRO")->AsVariant());
        SetCampoSilencioso(V("CEP_CLIENTE"), q.FieldByName("CEP")->AsVariant());
        SetCampoSilencioso(V("CIDADE_CLIENTE"), q.FieldByName("CIDADE")->AsVariant());
        SetCampoSilencioso(V("UF_CLIENTE"), q.FieldByName("UF")->AsVariant());
    } catch (...) {
        // The query is shared with the name search and the customer window, so it is closed on the
        // failing path as well before the error goes on.
        q.Close();
        throw;
    }
    q.Close();
    // Must come after the fields above are filled, since the receipt is copied from the sale row
    // and not from the query.
    AtualizarDadosClienteCupom();
}

// Searches by the start of the name: "MAR" becomes "MAR%" and is compared with both the name and
// the APELIDO_FANTASIA. A single match is taken without asking; with several, the operator
// chooses. An empty text lists everyone the filters allow.
void TDMVenda::PesquisarCliente(const std::string& texto) {
    TIBQuery& q = *FqryClientes;
    BD();
    AbrirClientes(q, 0, texto + "%", false);
    if (q.IsEmpty()) {
        q.Close();
        throw rtl::Exception("Nome não encontrado");
    }
    if (q.RecordCount() == 1 || Pesquisa("Escolha o cliente", q)) {
        // The code is read out before the assignment because setting CLIENTE runs its validation,
        // which reopens and closes this same query.
        const int codigo = q.FieldByName("CODIGO")->AsInteger();
        V("CLIENTE").SetAsInteger(codigo);
    }
}

TIBQuery& TDMVenda::AbrirPesquisaClientes() {
    TIBQuery& q = *FqryClientes;
    BD();
    AbrirClientes(q, 0, "", false);
    return q;
}

TIBQuery& TDMVenda::AbrirPesquisaTransportadores() {
    TIBQuery& q = *FqryTransportador;
    BD();
    AbrirTransportadores(q, 0, "");
    return q;
}

TIBQuery& TDMVenda::AbrirPesquisaContas() {
    TIBQuery& q = *FqryContas;
    BD();
    // Both filters are switched off, so every account is listed; the empty NUMERO is ignored while
    // temNUMERO is 0.
    Reabrir(q, [](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(0);
        c.ParamByName("temNUMERO")->SetAsInteger(0);
        c.ParamByName("NUMERO")->SetAsString("");
    });
    Rotular(q, {{"CODIGO", "Código", "", 6}, {"NUMERO", "Número", "", 12}, {"DESCRICAO", "Banco", "", 30}});
    return q;
}

void TDMVenda::DataSetVendaNOME_CLIENTEChange() { PesquisarCliente(V("NOME_CLIENTE").AsString()); }

// Fills the receipt's consumer from a CPF or CNPJ, and the sale's customer too when the person is
// a registered customer of the parameter's state. A blank document changes nothing. An unknown one
// leaves the receipt with the document alone, clearing the name and address of the consumer before
// it.
void TDMVenda::AtualizarDadosCliente(const std::string& CPFCNPJ) {
    if (rtl::Trim(CPFCNPJ).empty()) return;
    const std::string documento = FormatarCPFCNPJ(CPFCNPJ);
    bool achou = false;
    int cliente = 0;
    std::string uf;
    TDadosClienteCupom& c = DadosClienteCupom;
    Consultar(
        BD(),
        "select CL.CODIGO\n, PE.NOME_RAZAOSOCIAL\n, EN.LOGRADOURO\n, EN.NUMERO\n, EN.COMPLEMENTO\n, EN.BAIRRO\n"
        ", EN.CEP\n, CI.CIDADE\n, CI.UF\nfrom PESSOAS PE\nleft join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\nleft join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
        "where PE.CPF_CNPJ = :CPF_CNPJ",
        [&](TIBSQL& q) { q.ParamByName("CPF_CNPJ")->SetAsString(documento); },
        [&](TIBSQL& q) {
            if (q.Eof()) return;
            achou = true;
            // The search starts from PESSOAS, so the person may not be a customer at all. The null
            // code then becomes 0, which keeps CLIENTE untouched below while the receipt still
            // gets the name and address. Fields are read by position and must follow the order of
            // the select.
            cliente = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
            c.Nome = q.Fields(1)->AsString();
            c.Logradouro = q.Fields(2)->AsString();
            c.Numero = q.Fields(3)->AsString();
            c.Complemento = q.Fields(4)->AsString();
            c.Bairro = q.Fields(5)->AsString();
            c.CEP = q.Fields(6)->AsString();
            c.Cidade = q.Fields(7)->AsString();
            uf = q.Fields(8)->AsString();
        });
    c.CPFCNPJ = documento;
    if (achou) {
        c.UF = uf;
        if (cliente != 0 && rtl::Trim(uf) == rtl::Trim(Parametros().GetUF())) {
            // Setting CLIENTE runs its validation, which ends in AtualizarDadosClienteCupom and
            // overwrites this same structure. The copy has to be taken before the assignment and
            // put back after it.
            const TDadosClienteCupom guardado = c;
            rtl::TFlagGuard pelaCPF(CarregandoClientePeloCPFCNPJ);
            V("CLIENTE").SetAsInteger(cliente);
            c = guardado;   // the receipt keeps the person's own data
        }
    } else {
        c.Nome = c.Logradouro = c.Numero = c.Complemento = c.Bairro = c.CEP = c.Cidade = c.UF = "";
    }
    // Another consumer starts with no delivery choice. This stands after the copy is restored,
    // which would otherwise bring the old flags back.
    c.AEntregar = false;
    c.AguardarRetirada = false;
}

void TDMVenda::AtualizarDadosClienteCupom() {
    // While the sale is being recorded the receipt data must not move, and with the data set
    // closed there is no row to read.
    if (FEmApplyUpdates || !cdsVenda.Active()) return;
    TDadosClienteCupom& c = DadosClienteCupom;
    // A sale without a customer also loses its delivery flags. With a customer, only the
    // identification and address are replaced and the flags keep what was chosen.
    if (V("CLIENTE").IsNull()) {
        c.Nome = c.CPFCNPJ = c.Logradouro = c.Numero = c.Complemento = c.Bairro = c.CEP = c.Cidade = c.UF = "";
        c.AEntregar = c.AguardarRetirada = false;
        return;
    }
    c.Nome = V("NOME_CLIENTE").AsString();
    c.CPFCNPJ = V("CPFCNPJ_CLIENTE").AsString();
    c.Logradouro = V("LOGRADOURO_CLIENTE").AsString();
    c.Numero = V("NUMERO_CLIENTE").AsString();
    c.Complemento = V("COMPLEMENTO_CLIENTE").AsString();
    c.Bairro = V("BAIRRO_CLIENTE").AsString();
    c.CEP = V("CEP_CLIENTE").AsString();
    c.Cidade = V("CIDADE_CLIENTE").AsString();
    c.UF = V("UF_CLIENTE").AsString();
}

void TDMVenda::AtualizarTipoEntrega() {
    // A field can be written only while the row is being edited or inserted; in any other state
    // the call does nothing. Pick-up wins over delivery, so with both flags set the value is 2.
    if (!db::InEditModes(cdsVenda.State())) return;
    V("TIPO_ENTREGA").SetAsInteger(DadosClienteCupom.AguardarRetirada ? 2 : DadosClienteCupom.AEntregar ? 1 : 0);
}

// ---- Carrier --------------------------------------------------------------------------------

void TDMVenda::DataSetVendaTRANSPORTADORValidate() {
    TField& t = V("TRANSPORTADOR");
    if (t.IsNull()) {
        SetCampoSilencioso(V("NOME_TRANSPORTADOR"), rtl::Variant(std::string()));
        AtualizarDadosClienteCupom();
        return;
    }
    TIBQuery& q = *FqryTransportador;
    BD();
    AbrirTransportadores(q, t.AsInteger(), "");
    // Emptiness and name are taken before the close, after which the row can't be read. Closing
    // before the throw leaves the shared query closed on both paths.
    const bool vazio = q.IsEmpty();
    const rtl::Variant nome = vazio ? rtl::Variant() : q.FieldByName("NOME_RAZAOSOCIAL")->AsVariant();
    q.Close();
    if (vazio) throw rtl::Exception("Código não encontrado");
    SetCampoSilencioso(V("NOME_TRANSPORTADOR"), nome);
}

void TDMVenda::PesquisarTransportador(const std::string& texto) {
    TIBQuery& q = *FqryTransportador;
    BD();
    AbrirTransportadores(q, 0, texto + "%");
    if (q.IsEmpty()) {
        q.Close();
        throw rtl::Exception("Nome não encontrado");
    }
    // The code is evaluated before the field is set, so the carrier's validation is free to reopen
    // this query. When the operator leaves the window without choosing, TRANSPORTADOR keeps its
    // value.
    if (q.RecordCount() == 1 || Pesquisa("Escolha o transportador", q))
        V("TRANSPORTADOR").SetAsInteger(q.FieldByName("CODIGO")->AsInteger());
}

void TDMVenda::DataSetVendaNOME_TRANSPORTADORChange() { PesquisarTransportador(V("NOME_TRANSPORTADOR").AsString()); }

// ---- Term --------------------------------------------------------------------------------------

bool TDMVenda::LocalizarPrazo(int CodigoPrazo, const std::string& DescricaoPrazo, bool RaiseException) {
    // Leaves FqryPrazos open on the term found, and callers read its columns right after a true
    // result. Asking again for the current code costs no query, which is how the change handler
    // reuses the row its validation loaded. A description always goes to the database, and the
    // caller adds the "%".
    TIBQuery& q = *FqryPrazos;
    if (q.Active() && !q.IsEmpty() && DescricaoPrazo.empty() && q.FieldByName("CODIGO")->AsInteger() == CodigoPrazo)
        return true;
    BD();
    Reabrir(q, [&](TIBQuery& c) {
        c.ParamByName("CODIGO")->SetAsInteger(CodigoPrazo);
        c.ParamByName("_DESCRICAO")->SetAsInteger(DescricaoPrazo.empty() ? 0 : 1);
        c.ParamByName("DESCRICAO")->SetAsString(DescricaoPrazo);
    });
    const bool achou = !q.IsEmpty();
    if (!achou && RaiseException) throw rtl::Exception("Prazo não encontrado");
    return achou;
}

// Reads the term whatever its SITUACAO and leaves FqryPrazos where it is. An unknown term or a
// blank TIPOVENDA gives '\0', which isn't 'V', so ValidarClientePrazo goes on to apply the credit
// rules.
char TDMVenda::TipoVendaPrazo(int Prazo) {
    char t = '\0';
    Consultar(
        BD(), "select TIPOVENDA from PRAZOS where CODIGO = :CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Prazo); },
        [&](TIBSQL& q) {
            if (q.Eof()) return;
            const std::string s = rtl::Trim(q.Fields(0)->AsString());
            if (!s.empty()) t = s[0];
        });
    return t;
}

// The rules run in order and the first that refuses sets Mensagem: the customer's situation,
// overdue accounts, credit limit. Mensagem stays empty whenever the result is true.
bool TDMVenda::ValidarClientePrazo(int Cliente, int Prazo, std::string& Mensagem, Currency TotalAPrazo) {
    Mensagem.clear();
    const char tipo = TipoVendaPrazo(Prazo);
    TParametros& par = Parametros();
    const bool bloquear = par.GetBloquearVendaPrazo();
    const int dias = par.GetDiasAtrasoParaBloqueio();
    // A term of type 'V' needs no credit, so nothing about the customer is looked at, not even an
    // inactive SITUACAO.
    if (tipo == 'V') return true;
    std::string situacao, motivo;
    Currency limite, saldo;
    bool temVencimento = false;
    rtl::TDateTime vencimento = 0;
    Consultar(
        BD(),
        "select CL.SITUACAO, CL.LIMITE, PE.SALDO, CL.MOTIVO, (SELECT MIN(DATAVENCTO) FROM RECEBER WHERE SITUACAO "
        "NOT IN (1,4) AND CLIENTE = CL.CODIGO) VENCIMENTO from CLIENTES CL inner join PESSOAS PE on (CL.CODIGO = "
        "PE.CODIGO) where CL.CODIGO = :CODIGO",
        [&](TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Cliente); },
        [&](TIBSQL& q) {
            if (q.Eof()) return;
            situacao = rtl::Trim(q.Fields(0)->AsString());
            limite = q.Fields(1)->AsCurrency();
            saldo = q.Fields(2)->AsCurrency();
            motivo = q.Fields(3)->AsString();
            // MIN over no open receivables is null, and the flag keeps that apart from a real
            // date; a date left at 0 would look like a delay of many years.
            temVencimento = !q.Fields(4)->IsNull();
            if (temVencimento) vencimento = q.Fields(4)->AsDateTime();
        });
    const char s = situacao.empty() ? ' ' : situacao[0];
    if (s == 'I') {
        Mensagem = "Cliente inativo";
        return false;
    }
    if (s == 'N' || s == 'R') {
        Mensagem = "Cliente negativado ou com restrições\r\n" + motivo;
        return false;
    }
    // Situation 'V' exempts the customer from both the overdue and the limit rules below.
    if (s == 'V') return true;
    if (bloquear && temVencimento) {
        // Only whole days count, and the tolerance itself is still allowed. With 5 days, an
        // account due on the 1st passes on the 6th at 15:00 (5.6 becomes 5) and is refused on the
        // 7th.
        const double atraso = std::trunc(FDados.DataAtual() - vencimento);
        if (atraso > dias) {
            Mensagem = "Há contas vencidas para este cliente";
            return false;
        }
    }
    // The desk's rule: what the sale puts on term less the balance the
    // setting names (the final one, or the sale's day's) above the limit.
    if (limite > Currency()) {
        // A missing or unreadable setting counts as 1, the balance kept in PESSOAS; 0 has the
        // balance calculated for the day. Any other number leaves the base at zero, so the sale's
        // amount alone is compared.
        const int modo =
            rtl::StrToIntDef(rtl::Trim(FDados.GetConfiguracao("parametros.valor_base_limite_credito", "1")), 1);
        Currency base;
        if (modo == 1) base = saldo;
        else if (modo == 0)
            Consultar(
                BD(), SQLSaldoLimiteCredito(0),
                [&](TIBSQL& q) { ParametrosSaldoLimiteCredito(q, 0, Cliente, rtl::DateOf(FDados.DataAtual())); },
                [&](TIBSQL& q) {
                    if (!q.Eof()) base = q.Fields(0)->AsCurrency();
                });
        // A debt is a negative balance, so subtracting it adds to the sale. With a limit of 1000
        // and a balance of -400, 600 on term gives exactly 1000 and passes, while 601 is refused.
        // A customer in credit gets that much more room. A limit of zero or less never reaches
        // this test.
        if (TotalAPrazo - base > limite) {
            Mensagem = "Limite de crédito ultrapassado";
            return false;
        }
    }
    return true;
}

void TDMVenda::DataSetVendaPRAZOValidate() {
    TField& prazo = V("PRAZO");
    if (prazo.IsNull()) {
        SetCampoSilencioso(V("DESCRICAO_PRAZO"), rtl::Variant(std::string()));
        return;
    }
    std::string mensagem;
    // The amount on term is known at the closing (the payments): here the
    // balance alone is weighed.
    if (!ValidarClientePrazo(V("CLIENTE").AsInteger(), prazo.AsInteger(), mensagem, Currency()))
        throw rtl::Exception("Prazo inválido\r\n\r\n" + mensagem);
    // Raises when the term is missing or inactive, and otherwise leaves the query on its row for
    // the reads below and for the change handler.
    LocalizarPrazo(prazo.AsInteger(), "", true);
    TIBQuery& q = *FqryPrazos;
    // Except for type 'V', the term must have instalments and one ITPRAZO row for each: a QTPARC
    // of 3 with only 2 rows is refused, as is a QTPARC of 0.
    const int qtparc = q.FieldByName("QTPARC")->AsInteger();
    if (rtl::Trim(q.FieldByName("TIPOVENDA")->AsString()) != "V" &&
        (qtparc == 0 || qtparc != q.FieldByName("QTD_ITPRAZO")->AsInteger()))
        throw rtl::Exception("Quantidade de parcelas inválida");
    // Written silently because the description's change handler would search for the term and set
    // PRAZO again.
    SetCampoSilencioso(V("DESCRICAO_PRAZO"), q.FieldByName("DESCRICAO")->AsVariant());
    SetCampoSilencioso(V("QTD_PARCELAS"), rtl::Variant(qtparc));
}

// Brings the payment rows into line with the new term: it caps their instalments, removes the
// methods the term doesn't take, and leaves a new row open when none remains.
void TDMVenda::DataSetVendaPRAZOChange() {
    if (V("PRAZO").IsNull() || !LocalizarPrazo(V("PRAZO").AsInteger(), "", false)) return;
    TIBQuery& pz = *FqryPrazos;
    const std::string tipo = rtl::Trim(pz.FieldByName("TIPOVENDA")->AsString());
    const bool entrada = rtl::Trim(pz.FieldByName("ENTRADA")->AsString()) == "S";
    const int qtparc = pz.FieldByName("QTPARC")->AsInteger();
    db::TClientDataSet& p = cdsPagamento;
    // A card row still being inserted is dropped first. CheckBrowseMode below would post it, and
    // posting is what starts the card transaction.
    if (p.State() == db::TDataSetState::dsInsert && TEFHabilitado && TEFHabilitado() && !P("FORMA_PAGAMENTO").IsNull() &&
        LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) &&
        FqryFormaPagto->FieldByName("TEF")->AsInteger() != 0)
        p.Cancel();
    p.CheckBrowseMode();
    p.First();
    while (!p.Eof()) {
        // Only methods of TIPO 1 carry instalments to cap. Moving to a term of 3, a row with 6
        // comes down to 3, while one with 2 stays as it is.
        if (LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false) &&
            FqryFormaPagto->FieldByName("TIPO")->AsInteger() == 1 && qtparc < P("NUM_PARCELAS").AsInteger()) {
            p.Edit();
            P("NUM_PARCELAS").SetAsInteger(qtparc);
            p.Post();
        }
        p.Next();
    }
    if (p.IsEmpty()) {
        p.Append();
        return;
    }
    const char k = tipo.empty() ? ' ' : tipo[0];
    // A term with a down payment takes both kinds of method, so every row may stay.
    if ((k == 'C' || k == 'P') && entrada) return;
    p.First();
    while (!p.Eof()) {
        // A method that can't be found gets -1, which matches neither kind, so its row is removed
        // under a 'C', 'P' or 'V' term. Any other type of term removes nothing.
        const int tipoForma = LocalizarFormaPagamento(P("FORMA_PAGAMENTO").AsInteger(), "", "", false)
                                  ? FqryFormaPagto->FieldByName("TIPO")->AsInteger()
                                  : -1;
        const bool remover = ((k == 'C' || k == 'P') && tipoForma != 1) || (k == 'V' && tipoForma != 0);
        // Deleting already brings the next row into place, so calling Next as well would skip a
        // row unchecked.
        if (remover) p.Delete();
        else p.Next();
    }
    p.First();
    if (p.IsEmpty()) p.Append();
}

void TDMVenda::DataSetVendaDESCRICAO_PRAZOChange() {
    // The typed text is the start of the description, and an empty one matches every active term.
    // Code 0 switches the code filter off.
    if (!LocalizarPrazo(0, V("DESCRICAO_PRAZO").AsString() + "%", false)) throw rtl::Exception("Nome não encontrado");
    TIBQuery& q = *FqryPrazos;
    // Setting PRAZO runs its validation, which finds this query already on the chosen row and
    // doesn't reopen it.
    if (q.RecordCount() == 1 || Pesquisa("Escolha o prazo de pagamento", q))
        V("PRAZO").SetAsInteger(q.FieldByName("CODIGO")->AsInteger());
}

}  // namespace quarv::pdv
