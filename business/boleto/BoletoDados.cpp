/*
 * Keeps bank boletos and the receivables they settle: it feeds the register, turns a selection of
 * open titles into numbered boletos, and prints and mails them. A run goes from SelecionarTitulos,
 * which fills FSelecao, to GerarBoletos, which writes the boletos in one transaction and leaves
 * their ids in FGerados, and then to RegistrarBoletos, which reads those ids. A wallet is named by
 * account, carteira, padrão and convênio, and its row in CARTEIRAS_BANCARIAS holds the next number
 * and the limit. When a commit gets no answer, the FNaoConfirmados group of fields remembers the
 * run so that the next GerarBoletos asks the server before writing again. Printout, mail and
 * invoice attachments share SQLBoletosImpressao and PreencherBoletoImpressao.
 */
#include "business/boleto/BoletoDados.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_set>

#include "business/finance/ContasDados.h"
#include "business/invoices/issuing/NotasFiscaisAcoes.h"
#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/TransacaoPropria.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/TentativasConflito.h"
#include "framework/JanelasCadastro.h"
#include "business/sales/VendasDados.h"
#include "registers/EnderecoDados.h"
#include "registers/Pessoas2Dados.h"
#include "platform/db/IBQuery.h"
#include "platform/ui/Clipbrd.h"
#include "payments/boleto/ImpBoleto.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "payments/boleto/legacy/RemessaLegada.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/ImpressaoBoletoData.h"
#include "business/boleto/RemessaDados.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBError.h"
#include "business/boleto/FuncoesCobranca.h"
#include "platform/db/IBSQL.h"
#include "platform/net/Smtp.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/BancosCobranca.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;

namespace {

// The columns the register writes back to BOLETOS_BANCARIOS. The joined columns and EMAIL_ENVIADO
// are shown but left out here, so saving a boleto cannot overwrite the mailing mark. A new
// editable field needs an entry here as well as in the constructor and in GetSQLPrincipal.
constexpr const char* ColunasBoleto[] = {
    "ID", "DATA_VENCIMENTO", "DATA_DOCUMENTO", "NUMERO_DOCUMENTO", "ESPECIE_DOCUMENTO", "ACEITE",
    "DATA_PROCESSAMENTO", "NOSSO_NUMERO", "CONTA", "CARTEIRA", "PADRAO_CARTEIRA", "CONVENIO", "ESPECIE_MOEDA",
    "QUANTIDADE_MOEDA", "VALOR_MOEDA", "INSTRUCOES", "VALOR_DOCUMENTO", "MORA_DIARIA", "MULTA_ATRASO",
    "VALOR_DESCONTO", "DATA_DESCONTO", "VALOR_ABATIMENTO", "SACADO", "ENDERECO", "LOCAL_PAGAMENTO", "SITUACAO",
    "QRCODE_PIX"};

// Used when the number in hand is above the wallet's limit. Generation and the number proposal
// throw it, while the save of a typed boleto shows it as a warning.
const char* const MsgMaximoUltrapassado = "Nosso número máximo ultrapassado para a conta/carteira.";
// Used when the next number to hand out equals the limit. With a limit of 1000 it appears once 999
// has been used, and it does not stop the operation.
const char* const MsgMaximoAtingido =
    "Nosso número máximo atingido. Verifique o cadastro da conta e carteira e defina uma nova faixa de nosso "
    "número se necessário.";


// Binds the four parts of the wallet's key. The parameter names must stay those of
// CondicaoCarteira, and a statement that uses this helper has to end with that condition.
void parametrosCarteira(db::TIBSQL& q, const TCarteiraBoleto& c) {
    q.ParamByName("CONTA")->SetAsInteger(c.Conta);
    q.ParamByName("CARTEIRA")->SetAsString(c.Carteira);
    q.ParamByName("PADRAO")->SetAsInteger(c.Padrao);
    q.ParamByName("CONVENIO")->SetAsString(c.Convenio);
}

// The account code and the three other parts together pick the wallet row. They are compared with
// plain equality, so a row with NULL in one of these columns is not matched.
const char* const CondicaoCarteira =
    "where CODIGO = :CONTA and CARTEIRA = :CARTEIRA and PADRAO = :PADRAO and CONVENIO = :CONVENIO";

// Tells whether a rate has something beyond its first decimal: 2.5 gives 25 and false, 1.25 gives
// 12.5 and true. The tolerance absorbs the binary error of the multiplication. The answer chooses
// between rounding and truncation in the two charge calculations below.
bool temSegundaCasa(double taxa) {
    const double t = taxa * 10;
    return std::fabs(t - std::round(t)) > 1e-9;
}

// The product of a rate and an amount, to whole cents.
Currency centavos(long double produto, bool arredondar) {
    // Works in cents and then scales to Currency's raw unit, a hundredth of a cent. For 12.345
    // there are 1234.5 cents: rounding gives 1235, truncating 1234, stored as 123500 or 123400.
    // The 1e-9 keeps a product that falls a hair below a whole cent from losing that cent.
    const long double c = produto * 100;
    const long double inteiro = arredondar ? std::floor(c + 0.5L + 1e-9L) : std::floor(c + 1e-9L);
    return Currency::FromRaw(static_cast<int64_t>(inteiro) * 100);
}

// Reads a stored number kept as text. Empty text, a sign, a letter or more than 18 digits gives
// the default. The limit of 18 digits guarantees that stoll stays within 64 bits and cannot throw
// for overflow.
int64_t paraInteiro(const std::string& texto, int64_t padrao) {
    const std::string t = rtl::Trim(texto);
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos) return padrao;
    return std::stoll(t);
}



}  // namespace

// The status code is the index into the list, so the order of the names is part of the stored
// data's meaning. A code outside 0 to 7 gives an empty text.
std::string NomeSituacaoBoleto(int Situacao) {
    static const char* nomes[] = {"Não registrado", "Registrado", "Rejeitado", "Alteração pendente",
                                  "Liquidado",      "Baixado",    "Protestado", "Negativado"};
    return Situacao >= 0 && Situacao < 8 ? nomes[Situacao] : "";
}

// Same names, except that status 0 is worded as a pending registration. confirmarDuplicado uses it
// when it describes a boleto that already holds the title.
std::string NomeSituacaoBoletoVinculado(int Situacao) {
    return Situacao == 0 ? "Registro pendente" : NomeSituacaoBoleto(Situacao);
}

// Daily interest from a monthly percentage, over 30 days. Rate times amount is already in cents,
// since the division by 100 for the percentage and the cents cancel out. On 1000.00, a rate of 2
// gives 66.67 and is cut to 0.66, while 1.25 gives 41.67 and is rounded to 0.42, because a second
// decimal in the rate switches to rounding.
Currency CalcularMoraDiaria(double Taxa, Currency Devido) {
    const long double v = static_cast<long double>(Taxa) * Devido.ToDouble() / 30.0L;
    if (temSegundaCasa(Taxa)) return centavos(v / 100.0L, true);
    return centavos(std::floor(v + 1e-9L) / 100.0L, false);
}

Currency CalcularValorMulta(double Taxa, Currency Devido) {
    const long double v = static_cast<long double>(Taxa) * Devido.ToDouble();
    if (temSegundaCasa(Taxa)) return centavos(v / 100.0L, true);
    return centavos(std::floor(v + 1e-9L) / 100.0L, false);
}

// Splits the typed text into a main address and copies, and checks them before returning. The
// first one refused raises an exception that names it, so a caller that gets a result has a main
// address and copies of acceptable form. An empty text fails on the main address.
TDestinosEmail SepararEmails(const std::string& Texto) {
    net::TDestinatarios separados = net::SepararDestinatarios(Texto);
    TDestinosEmail d{std::move(separados.Principal), std::move(separados.Copias)};
    auto valido = [](const std::string& e) {
        const auto arroba = e.find('@');
        if (e.empty() || arroba == 0 || arroba == std::string::npos || e.find('@', arroba + 1) != std::string::npos)
            return false;
        // The domain needs a dot that neither opens nor ends it, so "a@b", "a@.com" and "a@b." are
        // refused. The test for a missing dot comes first, which also keeps back() from being
        // called on an empty domain.
        const std::string dominio = e.substr(arroba + 1);
        const auto ponto = dominio.find('.');
        if (ponto == std::string::npos || ponto == 0 || dominio.back() == '.') return false;
        // Separators, quotes and brackets inside an address mean that the split left more than a
        // bare address, such as a display name, and the address is refused.
        return e.find_first_of(" ,;<>()[]\\\"") == std::string::npos;
    };
    if (!valido(d.Principal)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {d.Principal}));
    for (const auto& c : d.Copias)
        if (!valido(c)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {c}));
    return d;
}

// ---- The register ---------------------------------------------------------------------

TDMBoleto::TDMBoleto(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMBoleto");
    db::TIBDataSet& t = TabelaPrincipal;
    // Declares a field together with the aliased column it comes from. The aliases (BB, CT, PE,
    // BA, EN, CI) must stay those of GetSQLPrincipal.
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("ID", TFieldType::ftInteger, 0, "ID", "BB.ID", 1)->DisplayFormat = "0000000";
    campo("DATA_VENCIMENTO", TFieldType::ftDate, 0, "Vencimento", "BB.DATA_VENCIMENTO", 0, true);
    campo("DATA_DOCUMENTO", TFieldType::ftDate, 0, "Data do documento", "BB.DATA_DOCUMENTO");
    campo("NUMERO_DOCUMENTO", TFieldType::ftString, 11, "Nº do documento", "BB.NUMERO_DOCUMENTO", 0, true);
    campo("ESPECIE_DOCUMENTO", TFieldType::ftString, 3, "Espécie do documento", "BB.ESPECIE_DOCUMENTO");
    campo("ACEITE", TFieldType::ftFixedChar, 1, "Aceite", "BB.ACEITE", 0, true);
    campo("DATA_PROCESSAMENTO", TFieldType::ftDate, 0, "Data de processamento", "BB.DATA_PROCESSAMENTO");
    db::TField* nn = campo("NOSSO_NUMERO", TFieldType::ftLargeint, 0, "Nosso número", "BB.NOSSO_NUMERO", 0, true);
    db::TField* conta = campo("CONTA", TFieldType::ftInteger, 0, "Conta", "BB.CONTA", 0, true);
    db::TField* carteira = campo("CARTEIRA", TFieldType::ftString, 3, "Carteira", "BB.CARTEIRA", 0, true);
    db::TField* padrao = campo("PADRAO_CARTEIRA", TFieldType::ftInteger, 0, "Padrão", "BB.PADRAO_CARTEIRA");
    db::TField* convenio = campo("CONVENIO", TFieldType::ftString, 10, "Convênio", "BB.CONVENIO");
    campo("ESPECIE_MOEDA", TFieldType::ftFixedChar, 3, "Espécie da moeda", "BB.ESPECIE_MOEDA");
    campo("QUANTIDADE_MOEDA", TFieldType::ftBCD, 4, "Quantidade", "BB.QUANTIDADE_MOEDA");
    campo("VALOR_MOEDA", TFieldType::ftBCD, 2, "Valor da moeda", "BB.VALOR_MOEDA");
    campo("INSTRUCOES", TFieldType::ftMemo, 0, "Instruções", "BB.INSTRUCOES");
    campo("VALOR_DOCUMENTO", TFieldType::ftBCD, 2, "Valor do documento", "BB.VALOR_DOCUMENTO")->DisplayFormat =
        ",0.00";
    campo("MORA_DIARIA", TFieldType::ftBCD, 2, "Mora diária", "BB.MORA_DIARIA");
    campo("MULTA_ATRASO", TFieldType::ftBCD, 2, "Multa", "BB.MULTA_ATRASO");
    campo("VALOR_DESCONTO", TFieldType::ftBCD, 2, "Desconto", "BB.VALOR_DESCONTO");
    campo("DATA_DESCONTO", TFieldType::ftDate, 0, "Data limite para desconto", "BB.DATA_DESCONTO");
    campo("VALOR_ABATIMENTO", TFieldType::ftBCD, 2, "Abatimento", "BB.VALOR_ABATIMENTO");
    db::TField* sacado = campo("SACADO", TFieldType::ftInteger, 0, "Sacado", "BB.SACADO", 0, true);
    sacado->DisplayFormat = "00000";
    campo("ENDERECO", TFieldType::ftInteger, 0, "Endereço", "BB.ENDERECO")->DisplayFormat = "00000";
    campo("LOCAL_PAGAMENTO", TFieldType::ftString, 240, "Local de pagamento", "BB.LOCAL_PAGAMENTO", 0, true);
    db::TField* situacao = campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "BB.SITUACAO");
    // Shows the code with its name, as in "1-Registrado", and nothing for null. Only the displayed
    // text changes, so code that reads AsInteger still gets the bare code.
    situacao->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = f.IsNull() ? std::string() : f.AsString() + "-" + NomeSituacaoBoleto(f.AsInteger());
    };
    campo("QRCODE_PIX", TFieldType::ftString, 500, "PIX copia e cola", "BB.QRCODE_PIX");
    // Columns joined from the account, bank, payer and address. They are read-only and absent from
    // ColunasBoleto, since they belong to other tables.
    for (auto [nome, tam, origem] : std::initializer_list<std::tuple<const char*, int, const char*>>{
             {"NUMERO_CONTA", 10, "CT.NUMERO"}, {"NOME_BANCO", 30, "BA.NOME"}, {"NUMBANCO", 3, "CT.NUMBANCO"},
             {"NOME_RAZAOSOCIAL", 120, "PE.NOME_RAZAOSOCIAL"}, {"CPF_CNPJ", 18, "PE.CPF_CNPJ"},
             {"LOGRADOURO", 60, "EN.LOGRADOURO"}, {"NUMERO_ENDERECO", 11, "EN.NUMERO"},
             {"COMPLEMENTO", 60, "EN.COMPLEMENTO"}, {"CEP", 10, "EN.CEP"}, {"BAIRRO", 60, "EN.BAIRRO"},
             {"CIDADE", 50, "CI.CIDADE"}, {"UF", 2, "CI.UF"}})
        campo(nome, TFieldType::ftString, tam, nome, origem)->ReadOnly = true;
    // When the boleto was mailed to its payer under the number it carries.
    campo("EMAIL_ENVIADO", TFieldType::ftDateTime, 0, "Enviado por e-mail", "BB.EMAIL_ENVIADO")->ReadOnly = true;
    // Updates find the row by ID alone, and new rows draw that ID from GEN_BOLETO_ID. gerar draws
    // from the same generator, so typed and generated boletos share one sequence of ids.
    DefinirSQLAtualizacao(t, "BOLETOS_BANCARIOS",
                          std::vector<std::string>(std::begin(ColunasBoleto), std::end(ColunasBoleto)), {"ID"});
    t.GeneratorField.Generator = "GEN_BOLETO_ID";
    t.GeneratorField.Field = "ID";

    // A change of the wallet proposes its next number while a new boleto is
    // typed in the register; a taken number is refused at once.
    for (db::TField* f : {conta, carteira, padrao, convenio}) {
        // Setting the proposed number does not bring this handler back, because NOSSO_NUMERO is
        // not among the fields of this loop. The number does go through the validation set up
        // next.
        f->OnChange = [this](db::TField&) { proporNossoNumero(); };
    }
    for (db::TField* f : {nn, carteira, padrao, convenio, conta}) {
        // The validator already on the field is copied into the new one and runs first, so
        // replacing the handler does not drop the check that was there. All five key fields get it
        // because a change in one of them may turn a free number into a taken one.
        auto anterior = f->OnValidate;
        f->OnValidate = [this, anterior](db::TField& c) {
            if (anterior) anterior(c);
            validarNossoNumero();
        };
    }
    // Opening a registered (1) or rejected (2) boleto for editing marks it as a pending change
    // (3), and a boleto already in 3 stays there. Unregistered boletos (0) and the statuses from 4
    // up keep their code.
    t.AfterEdit = [](db::TDataSet& ds) {
        db::TField* s = ds.FieldByName("SITUACAO");
        const int v = s->IsNull() ? 0 : s->AsInteger();
        if (v >= 1 && v <= 3) s->SetAsInteger(3);
    };
    // A discount above zero needs a limit date no later than the due date, and the exception stops
    // the post. With no discount the date is not looked at.
    t.BeforePost = [](db::TDataSet& ds) {
        const Currency desconto = ds.FieldByName("VALOR_DESCONTO")->AsCurrency();
        db::TField* data = ds.FieldByName("DATA_DESCONTO");
        if (desconto > Currency() &&
            (data->IsNull() || data->AsDateTime() > ds.FieldByName("DATA_VENCIMENTO")->AsDateTime()))
            throw rtl::Exception("Data limite para desconto inválida");
    };

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "BOLETOS_BANCARIOS_ID", TFieldType::ftInteger, 0, "Boleto", 1);
    AdicionarCampo(d, "RECEBER_NUMDOC", TFieldType::ftString, 11, "Documento", 1);
    // The running total follows the row being typed; the cursor stays (a
    // row just appended would be posted or dropped under the user's hands).
    AdicionarCampo(d, "VALOR", TFieldType::ftBCD, 2, "Valor de amortização R$")->OnChange = [this](db::TField& f) {
        // Adds the difference and not the value: a line changed from 100.00 to 80.00 moves the
        // total by -20.00. This depends on FAmortizacaoAnterior holding the current line's last
        // value, which the detail's scroll and new-record handlers take care of.
        const Currency valor = f.AsCurrency();
        FTotalAmortizacao += valor - FAmortizacaoAnterior;
        FAmortizacaoAnterior = valor;
    };
    // Runs while the line is still the current one, so FAmortizacaoAnterior is the amount that is
    // about to leave the total.
    d.BeforeDelete = [this](db::TDataSet&) { FTotalAmortizacao -= FAmortizacaoAnterior; };
    for (auto [nome, tipo] : std::initializer_list<std::pair<const char*, TFieldType>>{
             {"DATAEMISSAO", TFieldType::ftDate}, {"NOTAFISCAL", TFieldType::ftInteger},
             {"CLIENTE", TFieldType::ftInteger}, {"NOME_RAZAOSOCIAL", TFieldType::ftString},
             {"DATAVENCTO", TFieldType::ftDate}, {"VALOR_TITULO", TFieldType::ftBCD},
             {"VALOR_DEVIDO", TFieldType::ftBCD}})
        AdicionarCampo(d, nome, tipo, tipo == TFieldType::ftString ? 120 : tipo == TFieldType::ftBCD ? 4 : 0, nome)
            ->ReadOnly = true;
    // The parameter :ID is filled by TabelaPrincipalAfterScroll, which closes and reopens this
    // query for the boleto in view. The left joins keep a link visible even when its title, payer
    // or invoice is not found.
    d.SelectSQL().SetText(
        "select br.BOLETOS_BANCARIOS_ID, br.RECEBER_NUMDOC, br.VALOR, r.DATAEMISSAO, n.NUMERO NOTAFISCAL, r.CLIENTE,\n"
        "p.NOME_RAZAOSOCIAL, r.DATAVENCTO, r.VALOR VALOR_TITULO, cast(r.VALOR_DEVIDO as numeric(15,4)) VALOR_DEVIDO\n"
        "from BOLETOS_RECEBER br\n"
        "left join RECEBER r on (r.NUMDOC = br.RECEBER_NUMDOC)\n"
        "left join PESSOAS p on (p.CODIGO = r.CLIENTE)\n"
        "left join NOTASFISCAIS n on (n.ID_NOTAFISCAL = r.ID_NOTAFISCAL)\n"
        "where br.BOLETOS_BANCARIOS_ID = :ID");
    // A line is found by the pair of boleto and title. The amount is the one other column written
    // back, and the title's own data is for display.
    DefinirSQLAtualizacao(d, "BOLETOS_RECEBER", {"BOLETOS_BANCARIOS_ID", "RECEBER_NUMDOC", "VALOR"},
                          {"BOLETOS_BANCARIOS_ID", "RECEBER_NUMDOC"});
}

TDMBoleto::~TDMBoleto() = default;

// Ends before any where clause, so that AbrirBoletos and AbrirBoletosGerados can append their own
// filter and order. The left joins keep in the list a boleto whose account, bank, payer or address
// is missing.
std::string TDMBoleto::GetSQLPrincipal() {
    return "select BB.ID, BB.DATA_VENCIMENTO, BB.DATA_DOCUMENTO, BB.NUMERO_DOCUMENTO, BB.ESPECIE_DOCUMENTO,\n"
           "BB.ACEITE, BB.DATA_PROCESSAMENTO, BB.NOSSO_NUMERO, BB.CONTA, BB.CARTEIRA, BB.PADRAO_CARTEIRA,\n"
           "BB.CONVENIO, BB.ESPECIE_MOEDA, BB.QUANTIDADE_MOEDA, BB.VALOR_MOEDA, BB.INSTRUCOES, BB.VALOR_DOCUMENTO,\n"
           "BB.MORA_DIARIA, BB.MULTA_ATRASO, BB.VALOR_DESCONTO, BB.DATA_DESCONTO, BB.VALOR_ABATIMENTO, BB.SACADO,\n"
           "BB.ENDERECO, BB.LOCAL_PAGAMENTO, BB.SITUACAO, BB.QRCODE_PIX, CT.NUMERO NUMERO_CONTA, BA.NOME NOME_BANCO,\n"
           "CT.NUMBANCO, PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, EN.LOGRADOURO, EN.NUMERO NUMERO_ENDERECO, EN.COMPLEMENTO,\n"
           "EN.CEP, EN.BAIRRO, CI.CIDADE, CI.UF, BB.EMAIL_ENVIADO\n"
           "from BOLETOS_BANCARIOS BB\n"
           "left join CONTAS CT on (CT.CODIGO = BB.CONTA)\n"
           "left join PESSOAS PE on (PE.CODIGO = BB.SACADO)\n"
           "left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\n"
           "left join ENDERECOS EN on (EN.ID = BB.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)";
}

// Reads the setting that allows boletos for titles already overdue. It is off by default, and in
// that case gerar leaves such titles out. The setting is read here once, so a change made later is
// not seen by a module already open.
void TDMBoleto::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    FPermitirVencido = LerConfiguracaoBool("boleto_bancario.permitir_gerar_boleto_vencido", false, true, bd);
    FDataServidor = DiaLoja(bd);
}

// Defaults of a boleto typed by hand: unregistered, dated today by the store's day, one unit of R$
// and zero charges. The base class runs first, so these values are set over whatever it fills in.
void TDMBoleto::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    auto f = [&](const char* n) -> db::TField& { return *DataSet.FieldByName(n); };
    const rtl::TDateTime hoje = DiaLojaPadrao(cobranca::Banco(FBancoDados));
    f("SITUACAO").SetAsInteger(0);
    f("LOCAL_PAGAMENTO").SetAsString("Pagável em qualquer banco até o vencimento");
    f("DATA_DOCUMENTO").SetAsDateTime(hoje);
    f("DATA_PROCESSAMENTO").SetAsDateTime(hoje);
    // The business line coded 'S' starts with "DS" and the others with "DM". The user can still
    // change it in the register.
    f("ESPECIE_DOCUMENTO").SetAsString(Parametros().GetRamoComercial() == 'S' ? "DS" : "DM");
    f("ACEITE").SetAsString("N");
    f("ESPECIE_MOEDA").SetAsString("R$");
    f("QUANTIDADE_MOEDA").SetAsCurrency(Currency());
    f("VALOR_MOEDA").SetAsCurrency(Currency(1));
    for (const char* n : {"VALOR_DOCUMENTO", "MULTA_ATRASO", "MORA_DIARIA", "VALOR_DESCONTO"})
        f(n).SetAsCurrency(Currency());
    f("PADRAO_CARTEIRA").SetAsInteger(0);
    // The running total belongs to the boleto in view and starts again from zero, otherwise the
    // lines of the previous boleto would be counted in the new one.
    FTotalAmortizacao = Currency();
}

void TDMBoleto::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Reopening the detail would throw away lines not yet saved, so nothing is reloaded during a
    // save, during a generation or on a record still being inserted.
    if (FGravando || FGerando || DataSet.State() == db::TDataSetState::dsInsert) return;
    db::TField* id = DataSet.FieldByName("ID");
    TabelaDetalhe.Close();
    // A null id, as on an empty table, is looked up as -1, which leaves the detail open but empty
    // instead of showing the previous boleto's lines.
    TabelaDetalhe.ParamByName("ID")->SetAsInteger(id->IsNull() ? -1 : id->AsInteger());
    TabelaDetalhe.Open();
}

void TDMBoleto::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    // The baseline for the running total. Without it, editing a line would be measured against the
    // amount of the line visited before.
    FAmortizacaoAnterior = DataSet.FieldByName("VALOR")->AsCurrency();
}

void TDMBoleto::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    // Cleared before VALOR is set below, because that assignment fires the OnChange of the amount.
    // If 50.00 were left here from the previous line, the new line's zero would take 50.00 off the
    // total.
    FAmortizacaoAnterior = Currency();
    DataSet.FieldByName("BOLETOS_BANCARIOS_ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    DataSet.FieldByName("VALOR")->SetAsCurrency(Currency());
}

// Opens precisely the given boletos, ordered by id; {7, 9} becomes "in (7, 9)". An empty list
// becomes "in (-1)", which keeps the SQL valid and selects nothing. The ids are integers, so they
// go straight into the text.
void TDMBoleto::AbrirBoletos(const std::vector<int>& IDs) {
    std::string lista;
    for (int id : IDs) lista += (lista.empty() ? "" : ", ") + std::to_string(id);
    TabelaPrincipal.Close();
    TabelaPrincipal.SelectSQL().SetText(GetSQLPrincipal() + "\nwhere BB.ID in (" + (lista.empty() ? "-1" : lista) +
                                        ")\norder by BB.ID");
    TabelaPrincipal.Open();
}

// Opens a run again by its range of numbers, both ends included. The convênio is compared just
// when one is given, and the padrão takes no part in the filter. The casts widen the parameters,
// so text longer than the column simply finds nothing and raises no truncation error.
void TDMBoleto::AbrirBoletosGerados(const TCarteiraBoleto& Carteira, int64_t Primeiro, int64_t Ultimo) {
    const bool convenio = !Carteira.Convenio.empty();
    TabelaPrincipal.Close();
    TabelaPrincipal.SelectSQL().SetText(GetSQLPrincipal() +
                                        "\nwhere BB.CONTA = :CONTA and BB.CARTEIRA = cast(:CARTEIRA as varchar(255))" +
                                        (convenio ? " and BB.CONVENIO = cast(:CONVENIO as varchar(255))" : "") +
                                        " and BB.NOSSO_NUMERO between :PRIMEIRO and :ULTIMO\norder by BB.NOSSO_NUMERO, BB.ID");
    TabelaPrincipal.ParamByName("CONTA")->SetAsInteger(Carteira.Conta);
    TabelaPrincipal.ParamByName("CARTEIRA")->SetAsString(Carteira.Carteira);
    if (convenio) TabelaPrincipal.ParamByName("CONVENIO")->SetAsString(Carteira.Convenio);
    TabelaPrincipal.ParamByName("PRIMEIRO")->SetAsLargeInt(Primeiro);
    TabelaPrincipal.ParamByName("ULTIMO")->SetAsLargeInt(Ultimo);
    TabelaPrincipal.Open();
}

bool TDMBoleto::NaoRegistrado() {
    return TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
           TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() == 0;
}

void TDMBoleto::proporNossoNumero() {
    // Numbers are proposed for a record being inserted in the register. An existing boleto keeps
    // its number when its wallet is edited, and in that case it is the validation that reports a
    // clash.
    if (!FModoCadastro || TabelaPrincipal.State() != db::TDataSetState::dsInsert) return;
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const std::string proximo = ProximoNossoNumero(
        {f("CONTA").AsInteger(), f("CARTEIRA").AsString(), f("PADRAO_CARTEIRA").AsInteger(), f("CONVENIO").AsString()});
    // No wallet, or a wallet with no stored number, leaves the number blank for the user to type.
    // A stored text that is not a plain number becomes 0.
    if (proximo.empty()) f("NOSSO_NUMERO").Clear();
    else f("NOSSO_NUMERO").SetAsLargeInt(paraInteiro(proximo, 0));
}

void TDMBoleto::validarNossoNumero() {
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    // A blank, zero or negative number is not looked up, so filling in the wallet before the
    // number raises no complaint.
    if (f("NOSSO_NUMERO").IsNull() || f("NOSSO_NUMERO").AsLargeInt() <= 0) return;
    if (RegistroNaoExiste({"CONTA", "CARTEIRA", "PADRAO_CARTEIRA", "CONVENIO", "NOSSO_NUMERO"}, false)) return;
    throw rtl::Exception(rtl::Format(
        "Nosso número já cadastrado para esta conta/carteira/padrão/convênio.\r\n\r\nConta: %s - %s\r\nCarteira: "
        "%s\r\nPadrão: %s\r\nConvênio: %s\r\nNosso número: %s",
        {f("NUMERO_CONTA").AsString(), f("NOME_BANCO").AsString(), f("CARTEIRA").AsString(),
         f("PADRAO_CARTEIRA").AsString(), f("CONVENIO").AsString(), f("NOSSO_NUMERO").AsString()}));
}

// Checks the lines against the boleto's value and then moves the wallet's counter forward. When
// the base class cancels, or outside the register mode, neither happens.
void TDMBoleto::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar || !FModoCadastro) return;
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    Currency total;
    int linhas = 0;
    if (TabelaDetalhe.Active()) {
        // Walked with the controls off: a window summing the lines on each
        // move would bring the cursor back and the walk would never end.
        TabelaDetalhe.DisableControls();
        // The destructor turns the controls back on however the block is left, so an exception
        // during the walk cannot leave the window frozen.
        struct TReativar {
            db::TDataSet& d;
            ~TReativar() { d.EnableControls(); }
        } reativar{TabelaDetalhe};
        TabelaDetalhe.First();
        while (!TabelaDetalhe.Eof()) {
            total += TabelaDetalhe.FieldByName("VALOR")->AsCurrency();
            ++linhas;
            TabelaDetalhe.Next();
        }
    }
    FTotalAmortizacao = total;
    // A boleto without titles is allowed after a warning, but titles that do not add up are
    // refused: lines of 100.00 and 40.00 against a boleto of 150.00 raise the exception, while the
    // same 150.00 with no line goes on. A zero boleto with no line passes in silence.
    if (f("VALOR_DOCUMENTO").AsCurrency() != total) {
        if (linhas == 0)
            ui::MessageDlg("Nenhum título vinculado ao boleto", ui::mtWarning, ui::mbOK);
        else
            throw rtl::Exception("Valor total de amortização dos títulos relacionados não confere com o valor do boleto");
    }
    // The counter moves for new boletos alone, since an edited one took its number earlier.
    if (TabelaPrincipal.State() == db::TDataSetState::dsInsert) {
        const TCarteiraBoleto c{f("CONTA").AsInteger(), f("CARTEIRA").AsString(), f("PADRAO_CARTEIRA").AsInteger(),
                                f("CONVENIO").AsString()};
        const int64_t max = MaximoNossoNumero(c);
        const int64_t proximo = f("NOSSO_NUMERO").AsLargeInt() + 1;
        // Both cases warn and go on. With a limit of 1000, saving number 1000 makes the next 1001
        // and shows the message of a passed limit, and saving 999 makes the next 1000 and shows
        // that the limit is reached. A limit of 0 or -1 means there is nothing to compare with.
        if (max > 0 && proximo > max) ui::MessageDlg(MsgMaximoUltrapassado, ui::mtWarning, ui::mbOK);
        else if (max > 0 && proximo == max) ui::MessageDlg(MsgMaximoAtingido, ui::mtWarning, ui::mbOK);
        GravarProximoNossoNumero(c, proximo);
    }
}

// ---- Wallet ranges ----------------------------------------------------------------------

std::string TDMBoleto::ProximoNossoNumero(const TCarteiraBoleto& Carteira) {
    // Gives the stored next number as text, or an empty text when the wallet is incomplete, not
    // found or has no number yet. It reserves nothing: two stations may be shown the same number,
    // and what settles it for a generated run is the lock taken in gerar.
    if (Carteira.Conta == 0 || Carteira.Carteira.empty()) return "";
    std::string texto;
    bool achou = false;
    int64_t max = 0;
    ConsultarLinhas(
        std::string("select PROX_NOSSO_NUMERO, MAX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS ") + CondicaoCarteira,
        [&](db::TIBSQL& q) { parametrosCarteira(q, Carteira); },
        [&](db::TIBSQL& q) {
            achou = true;
            texto = q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString();
            max = q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsLargeInt();
        },
        cobranca::Banco(FBancoDados));
    if (!achou) return "";
    // The parsed value serves the limit test alone, with unreadable text counted as 1. The caller
    // receives the text as stored.
    const int64_t proximo = paraInteiro(texto, 1);
    if (max > 0 && proximo > max) throw rtl::Exception(MsgMaximoUltrapassado);
    return texto;
}

// Gives -1 for an incomplete wallet and 0 for a wallet that has no limit or does not exist.
// Callers therefore test for a value above zero before comparing.
int64_t TDMBoleto::MaximoNossoNumero(const TCarteiraBoleto& Carteira) {
    if (Carteira.Conta == 0 || Carteira.Carteira.empty()) return -1;
    int64_t max = 0;
    ConsultarLinhas(
        std::string("select MAX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS ") + CondicaoCarteira,
        [&](db::TIBSQL& q) { parametrosCarteira(q, Carteira); },
        [&](db::TIBSQL& q) { max = q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsLargeInt(); }, cobranca::Banco(FBancoDados));
    return max;
}

// Commits in a transaction of its own, so the new counter stands whatever becomes of the caller's
// transaction. A generation does not use this method: it updates the counter inside its own
// transaction, together with the boletos.
void TDMBoleto::GravarProximoNossoNumero(const TCarteiraBoleto& Carteira, int64_t Proximo) {
    auto tr = NovaTransacao(cobranca::Banco(FBancoDados));
    db::TTransactionGuard guarda(*tr);
    db::TIBSQL q(cobranca::Banco(FBancoDados), tr.get());
    q.SQL().SetText(std::string("update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = :PROXIMO ") + CondicaoCarteira);
    parametrosCarteira(q, Carteira);
    q.ParamByName("PROXIMO")->SetAsLargeInt(Proximo);
    q.ExecQuery();
    guarda.Commit();
}

// An account that does not exist gives a list with the single entry "(nenhum)", so the combo box
// has something to show. The caller owns the returned list.
std::unique_ptr<rtl::TStringList> TDMBoleto::PadroesDaConta(int Conta) {
    bool existe = false;
    ConsultarLinhas(
        "select 1 from CONTAS where CODIGO = :CONTA", [&](db::TIBSQL& q) { q.ParamByName("CONTA")->SetAsInteger(Conta); },
        [&](db::TIBSQL&) { existe = true; }, cobranca::Banco(FBancoDados));
    if (!existe) {
        auto l = std::make_unique<rtl::TStringList>();
        l->Add("(nenhum)");
        return l;
    }
    return PadroesCarteiraConta(Conta, cobranca::Banco(FBancoDados));
}

// ---- Selection ------------------------------------------------------------------------------

void TDMBoleto::AbrirSelecao() { FSelecao.clear(); }

// Adds the titles that match the filter to FSelecao and returns how many were new. Titles from
// earlier calls stay, so a selection can be built from several searches until AbrirSelecao empties
// it. PROMOCIONAL is added back to the amount owed: a title owing 95.00 with 5.00 of PROMOCIONAL
// enters as 100.00, and the 5.00 may return as a discount.
int TDMBoleto::SelecionarTitulos(const TFiltroTitulosBoleto& Filtro) {
    std::string sql =
        "select RC.NUMDOC, RC.DATAEMISSAO, RC.CLIENTE, RC.DATAVENCTO, PE.NOME_RAZAOSOCIAL,\n"
        "cast(RC.VALOR_DEVIDO + coalesce(RC.PROMOCIONAL, 0) as numeric(18,4)) VALOR_DEVIDO,\n"
        "coalesce(RC.TAXAJUROS, 0) TAXAJUROS, coalesce(RC.TAXAMULTA, 0) TAXAMULTA, NF.NUMERO NOTA_FISCAL,\n"
        "coalesce(VD.ENDERECO, PE.ENDERECO) ENDERECO_ID, coalesce(RC.PROMOCIONAL, 0) PROMOCIONAL\n"
        "from RECEBER RC\n"
        "join PESSOAS PE on (PE.CODIGO = RC.CLIENTE)\n"
        "join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = RC.ID_NOTAFISCAL)\n"
        "left join VENDAS VD on (VD.NUMERO = RC.NUMFATURA)\n"
        "where coalesce(RC.SITUACAO, 0) not in (1, 4)";
    // The conditions below are added one by one, and the binding callback repeats the same tests.
    // The two lists must change together, since a parameter bound without its condition would not
    // exist in the statement.
    const std::string documento = rtl::Trim(Filtro.Documento);
    if (!documento.empty()) sql += "\nand RC.NUMDOC = :NUMDOC";
    if (Filtro.Fatura != 0) sql += "\nand RC.NUMFATURA = :FATURA";
    if (Filtro.EmissaoDe > 0) sql += "\nand RC.DATAEMISSAO >= :EMISSAO_DE";
    if (Filtro.EmissaoAte > 0) sql += "\nand RC.DATAEMISSAO <= :EMISSAO_ATE";
    if (Filtro.VencimentoDe > 0) sql += "\nand RC.DATAVENCTO >= :VENCTO_DE";
    if (Filtro.VencimentoAte > 0) sql += "\nand RC.DATAVENCTO <= :VENCTO_ATE";
    if (Filtro.Devedor != 0) sql += "\nand RC.CLIENTE = :CLIENTE";
    if (!rtl::Trim(Filtro.Cidade).empty()) sql += "\nand CI.CIDADE = :CIDADE";
    if (Filtro.FormaPagamento != 0) sql += "\nand RC.FORMAPAGTO = :FORMAPAGTO";
    // By default a title already linked to a boleto is left out. When such titles are let in,
    // confirmarDuplicado is what asks about them during the generation.
    if (!Filtro.IncluirVinculados)
        sql += "\nand not exists(select 1 from BOLETOS_RECEBER BR where BR.RECEBER_NUMDOC = RC.NUMDOC)";
    sql += "\norder by RC.DATAVENCTO, PE.NOME_RAZAOSOCIAL, RC.CLIENTE, RC.NUMDOC";
    int encontrados = 0, adicionados = 0;
    // Guards against titles selected before and against a title repeated by the joins. A repeated
    // row still counts as found, so a search that brings nothing new returns 0 without the
    // "nothing selected" message.
    std::unordered_set<std::string> naSelecao;
    for (const auto& t : FSelecao) naSelecao.insert(t.NUMDOC);
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            if (!documento.empty()) q.ParamByName("NUMDOC")->SetAsString(documento);
            if (Filtro.Fatura != 0) q.ParamByName("FATURA")->SetAsInteger(Filtro.Fatura);
            if (Filtro.EmissaoDe > 0) q.ParamByName("EMISSAO_DE")->SetAsDate(Filtro.EmissaoDe);
            if (Filtro.EmissaoAte > 0) q.ParamByName("EMISSAO_ATE")->SetAsDate(Filtro.EmissaoAte);
            if (Filtro.VencimentoDe > 0) q.ParamByName("VENCTO_DE")->SetAsDate(Filtro.VencimentoDe);
            if (Filtro.VencimentoAte > 0) q.ParamByName("VENCTO_ATE")->SetAsDate(Filtro.VencimentoAte);
            if (Filtro.Devedor != 0) q.ParamByName("CLIENTE")->SetAsInteger(Filtro.Devedor);
            if (!rtl::Trim(Filtro.Cidade).empty()) q.ParamByName("CIDADE")->SetAsString(rtl::Trim(Filtro.Cidade));
            if (Filtro.FormaPagamento != 0) q.ParamByName("FORMAPAGTO")->SetAsInteger(Filtro.FormaPagamento);
        },
        [&](db::TIBSQL& q) {
            ++encontrados;
            const std::string numdoc = q.FieldByName("NUMDOC")->AsString();
            if (!naSelecao.insert(numdoc).second) return;
            TTituloSelecionado t;
            t.NUMDOC = numdoc;
            t.EMISSAO = q.FieldByName("DATAEMISSAO")->IsNull() ? 0 : q.FieldByName("DATAEMISSAO")->AsDateTime();
            t.CLIENTE = q.FieldByName("CLIENTE")->AsInteger();
            t.NOME_CLIENTE = q.FieldByName("NOME_RAZAOSOCIAL")->AsString();
            t.VENCIMENTO = q.FieldByName("DATAVENCTO")->AsDateTime();
            t.VALOR_DEVIDO = q.FieldByName("VALOR_DEVIDO")->AsCurrency();
            t.NOTA_FISCAL = q.FieldByName("NOTA_FISCAL")->IsNull() ? 0 : q.FieldByName("NOTA_FISCAL")->AsInteger();
            // The address comes from the title's sale when it has one, and otherwise from the
            // payer's register. Zero stands for no address, and gerar relies on that value when it
            // compares the addresses of a group.
            t.ENDERECO_ID = q.FieldByName("ENDERECO_ID")->IsNull() ? 0 : q.FieldByName("ENDERECO_ID")->AsInteger();
            // The title's own rates or those typed in the filter. Both charges are computed here
            // per title, and a boleto with several titles later adds up these rounded amounts.
            const double taxaJuros = Filtro.UsarTaxasPadrao ? q.FieldByName("TAXAJUROS")->AsFloat() : Filtro.TaxaJuros;
            const double taxaMulta = Filtro.UsarTaxasPadrao ? q.FieldByName("TAXAMULTA")->AsFloat() : Filtro.TaxaMulta;
            t.MORA_DIARIA = CalcularMoraDiaria(taxaJuros, t.VALOR_DEVIDO);
            t.VALOR_MULTA = CalcularValorMulta(taxaMulta, t.VALOR_DEVIDO);
            // The standard discount is the title's own PROMOCIONAL, valid until the due date. A
            // typed discount ends the given number of days earlier: due on the 20th with 5 days,
            // it holds until the 15th.
            if (Filtro.UsarDescontoPadrao) {
                t.VALOR_DESCONTO = q.FieldByName("PROMOCIONAL")->AsCurrency();
                t.DATA_DESCONTO = t.VENCIMENTO;
            } else {
                t.VALOR_DESCONTO = Filtro.Desconto;
                t.DATA_DESCONTO = t.VENCIMENTO - Filtro.DiasDesconto;
            }
            FSelecao.push_back(std::move(t));
            ++adicionados;
        },
        cobranca::Banco(FBancoDados));
    if (encontrados == 0) ui::MessageDlg("Nenhum registro selecionado", ui::mtInformation, ui::mbOK);
    ordenarSelecao();
    return adicionados;
}

// The order is more than display: gerar joins neighbouring titles alone, so with grouping on, a
// payer's titles must stand together and in order of due date. The payer's code comes after the
// name, so two payers with the same name are not interleaved. Without grouping, the due date
// leads.
void TDMBoleto::ordenarSelecao() {
    auto chave = [this](const TTituloSelecionado& t) {
        return FAgruparPorCliente ? std::make_tuple(t.NOME_CLIENTE, t.CLIENTE, t.VENCIMENTO, t.NUMDOC)
                                  : std::make_tuple(std::string(), 0, t.VENCIMENTO, std::string());
    };
    std::stable_sort(FSelecao.begin(), FSelecao.end(), [&](const TTituloSelecionado& a, const TTituloSelecionado& b) {
        if (FAgruparPorCliente) return chave(a) < chave(b);
        return std::make_tuple(a.VENCIMENTO, a.NOME_CLIENTE, a.CLIENTE, a.NUMDOC) <
               std::make_tuple(b.VENCIMENTO, b.NOME_CLIENTE, b.CLIENTE, b.NUMDOC);
    });
}

void TDMBoleto::SetAgruparPorCliente(bool Valor) {
    FAgruparPorCliente = Valor;
    ordenarSelecao();
}

// The due date splits boletos inside a payer's group, so this flag has an effect in gerar when
// grouping by payer is also on. The sort keys are the same with it on or off.
void TDMBoleto::SetAgruparPorVencimento(bool Valor) {
    FAgruparPorVencimento = Valor;
    ordenarSelecao();
}

// ---- Generation --------------------------------------------------------------------------------

bool TDMBoleto::confirmarDuplicado(db::TIBTransaction& tr, const std::string& NumDoc) {
    // Asks once for each boleto already linked to the title and gives up at the first "no"; a
    // title without boletos passes with no question. gerar turns a refusal into an exception that
    // undoes the whole run. The statement comes from a cache and is reused, so both ways out close
    // it first.
    db::TIBSQL& q = db::InstrucaoCacheada(*cobranca::Banco(FBancoDados), tr,
        "select BR.BOLETOS_BANCARIOS_ID, BB.SITUACAO, CT.NUMBANCO, BA.NOME, BB.DATA_DOCUMENTO, BB.NOSSO_NUMERO,\n"
        "BB.SACADO, PE.NOME_RAZAOSOCIAL, BB.DATA_VENCIMENTO, BB.VALOR_DOCUMENTO, BR.VALOR\n"
        "from BOLETOS_RECEBER BR\n"
        "join BOLETOS_BANCARIOS BB on (BB.ID = BR.BOLETOS_BANCARIOS_ID)\n"
        "join PESSOAS PE on (PE.CODIGO = BB.SACADO)\n"
        "join CONTAS CT on (CT.CODIGO = BB.CONTA)\n"
        "join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\n"
        "where BR.RECEBER_NUMDOC = :RECEBER_NUMDOC");
    q.ParamByName("RECEBER_NUMDOC")->SetAsString(NumDoc);
    q.ExecQuery();
    while (!q.Eof()) {
        auto data = [&](int i) { return q.Fields(i)->IsNull() ? std::string() : rtl::DateToStr(q.Fields(i)->AsDateTime()); };
        const int situacao = q.Fields(1)->AsInteger();
        const std::string texto = rtl::Format(
            "Já existe boleto gerado para o documento.\r\n\r\nID do boleto: %d\r\nDocumento nº: %s\r\nSituação: %d - "
            "%s\r\nBanco: %s-%s\r\nData do documento: %s\r\nNosso número: %s\r\nSacado: %5.5d - %s\r\nData de "
            "vencimento: %s\r\nValor do boleto: %2.2f\r\nValor de amortização: %2.2f\r\n\r\nDeseja continuar e gerar "
            "um novo boleto para o documento?",
            {q.Fields(0)->AsInteger(), NumDoc, situacao, NomeSituacaoBoletoVinculado(situacao), q.Fields(2)->AsString(),
             q.Fields(3)->AsString(), data(4), q.Fields(5)->AsString(), q.Fields(6)->AsInteger(),
             q.Fields(7)->AsString(), data(8), q.Fields(9)->AsFloat(), q.Fields(10)->AsFloat()});
        if (!Confirmar(texto, true)) {
            q.Close();
            return false;
        }
        q.Next();
    }
    q.Close();
    return true;
}

int64_t TDMBoleto::GerarBoletos(const TCarteiraBoleto& Carteira, int64_t Primeiro, const rtl::TStringList& Instrucoes,
                                const std::string& LocalPagamento, int OrigemDocumento, const std::string& Especie) {
    // Returns the last number used, or 0 when nothing was made. Errors are logged and shown here
    // and not passed on, so the caller has just the return value to go by.
    std::string documentos;
    // Keeps the scroll handler from reopening the detail during the run. It is lowered by hand on
    // the normal exits and in both handlers, so a new way out of this method must lower it too.
    // FGerados is emptied at the start and on failure, so RegistrarBoletos finds nothing to
    // register after a failed run.
    FGerando = true;
    FGerados.clear();
    try {
        // A generation whose commit went unanswered: the server is asked
        // first, so that what it kept is never generated twice. Its answer
        // ends this generation only when this is that one again (the same
        // titles, amounts and wallet); of another selection, the user is
        // told what became of it and this one is made.
        if (!FNaoConfirmados.empty()) {
            const std::vector<std::pair<int, int64_t>> cortados = FNaoConfirmados;
            // Compared before the server is asked, since the fields of the pending run are needed
            // for it. Three outcomes follow: kept and the same selection ends here with the stored
            // boletos; not kept and the same selection is generated again; another selection is
            // reported and then the present one is generated.
            const bool mesma = FSelecaoNaoConfirmada == selecaoGerada(Carteira);
            const std::optional<bool> guardados = guardadosNoServidor(cortados, FMarcaNaoConfirmada);
            // Without an answer the pending run stays in FNaoConfirmados, so the next attempt asks
            // again. It is cleared below, once the server has said yes or no.
            if (!guardados) throw EGravacaoNaoConfirmada(TextoBoletosNaoConfirmados());
            FNaoConfirmados.clear();
            if (*guardados && mesma) {
                const int64_t ultimo = concluirGuardados(cortados, MaximoNossoNumero(Carteira));
                FGerando = false;
                return ultimo;
            }
            if (!mesma) anterioresDeOutraSelecao(cortados, *guardados, Carteira);
        }
        const int64_t ultimo = gerar(Carteira, Primeiro, Instrucoes, LocalPagamento, OrigemDocumento, Especie, documentos);
        FGerando = false;
        return ultimo;
    } catch (const EGravacaoNaoConfirmada& e) {
        // Caught ahead of the general handler because the outcome is unknown and not a failure:
        // the user gets the text that says to generate again, as a warning, without the error
        // heading.
        FGerando = false;
        FGerados.clear();
        quarv::GravarLog(rtl::Format("[E] %s.%s [%s]: %s", {Name(), "GerarBoletos", documentos, e.Message()}));
        ui::MessageDlg(e.Message(), ui::mtWarning, ui::mbOK);
        return 0;
    } catch (const std::exception& e) {
        FGerando = false;
        FGerados.clear();
        quarv::GravarLog(rtl::Format("[E] %s.%s [%s]: %s", {Name(), "GerarBoletos", documentos, e.what()}));
        // The documents named are those of the boleto being put together when the error came,
        // since gerar clears and refills the list for each boleto.
        ui::MessageDlg("Erro na geração do boleto bancário.\r\nDocumento(s): " + documentos + "\r\n\r\nMensagem: " +
                           e.what(),
                       ui::mtError, ui::mbOK);
        return 0;
    }
}

// The remittances' layouts (and the banks' services) hold a payer's CPF or
// CNPJ in digits: a title of a payer whose CNPJ has letters is refused
// before any boleto is made, naming the title, the payer and the layout,
// where the batch of all of them was refused at its remittance.
void TDMBoleto::recusarCNPJAlfanumerico(const TCarteiraBoleto& Carteira) {
    std::string banco;
    ConsultarLinhas(
        "select NUMBANCO from CONTAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Carteira.Conta); },
        [&](db::TIBSQL& q) { banco = rtl::Trim(q.Fields(0)->AsString()); }, cobranca::Banco(FBancoDados));
    const int numero = rtl::StrToIntDef(banco, 0);
    std::string formatos;
    // Both file layouts are tried, and one that serves just for reading returns does not count.
    // With both present the text grows from "CNAB 240" to "CNAB 240 e 400"; with none, the message
    // speaks of the bank's service.
    for (const int cnab : {240, 400})
        if (const TFormatoCobranca* f = FormatoCobranca(numero, cnab, Carteira.Padrao, Carteira.Carteira);
            f && !f->SoRetorno)
            formatos += (formatos.empty() ? "CNAB " : " e ") + std::to_string(cnab);
    const std::string leiaute = formatos.empty() ? "o leiaute do serviço do banco " + BancoComNome(numero)
                                                 : "o leiaute " + formatos + " da remessa do banco " +
                                                       BancoComNome(numero, Carteira.Padrao, Carteira.Carteira);
    // Walks the whole selection before anything is written, so one such payer refuses the run
    // while it can still be corrected.
    for (const TTituloSelecionado& t : FSelecao) {
        std::string documento;
        ConsultarLinhas(
            "select CPF_CNPJ from PESSOAS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(t.CLIENTE); },
            [&](db::TIBSQL& q) { documento = rtl::Trim(q.Fields(0)->AsString()); }, cobranca::Banco(FBancoDados));
        if (rtl::TemLetraCPFCNPJ(documento))
            throw rtl::Exception(rtl::Format("O CNPJ %s do pagador %s (título %s) é alfanumérico, e %s só admite "
                                             "CPF/CNPJ de dígitos: nenhum boleto foi gerado.",
                                             {documento, t.NOME_CLIENTE, t.NUMDOC, leiaute}));
    }
}

// A wallet remitted by file whose bank's remittance must name the company
// by an identifier the wallet lacks makes boletos no file can carry: they
// are refused before any is made, naming the account and the field.
// The wallet's account as its layout reads it (its number and digit in
// Numero); bank 0 when the account is gone.
static boleto::TContaCobranca contaDaCarteira(const TCarteiraBoleto& Carteira, db::TIBDatabase* bd,
                                              std::string* Numero = nullptr) {
    boleto::TContaCobranca conta;
    std::string numero;
    ConsultarLinhas(
        "select NUMBANCO, AGENCIA, AGENCIADIGITO, NUMERO, NUMERODIGITO, AGENCIACONTADIGITO, CODCEDENTE, "
        "CODCEDENTEDIGITO from CONTAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Carteira.Conta); },
        [&](db::TIBSQL& q) {
            auto s = [&](int i) { return q.Fields(i)->IsNull() ? std::string() : rtl::Trim(q.Fields(i)->AsString()); };
            // The values are given by position, so their order has to follow the members of
            // TContaCobranca: bank, agency and digit, account and digit, the joint digit, the
            // beneficiary code and digit, then the wallet's own parts.
            conta = {static_cast<int>(cobranca::NumeroDigitado(s(0), 3)), s(1), s(2), s(3), s(4), s(5), s(6), s(7),
                     Carteira.Carteira, Carteira.Convenio, Carteira.Padrao};
            numero = cobranca::Juntar({s(3), s(4)}, "-");
        },
        bd);
    if (Numero) *Numero = numero;
    return conta;
}

// Throws when the wallet's remittance could not be written. It looks for a missing identifier
// first, then for a refusal by the layout, then by the legacy unit, and the first reason found is
// the one shown.
static void conferirIdentificadoresDaRemessa(const TCarteiraBoleto& Carteira, int64_t Primeiro, db::TIBDatabase* bd) {
    std::string numero;
    const boleto::TContaCobranca conta = contaDaCarteira(Carteira, bd, &numero);
    if (conta.Banco == 0) return;
    // A wallet with an online service sends no remittance file, so the file's requirements are not
    // applied to it.
    if (GetConfiguracaoBoleto(Carteira.Conta, Carteira.Carteira, Carteira.Padrao, Carteira.Convenio, bd)
            ->BancoCobranca != bcoNenhum)
        return;
    if (const std::string falta = boleto::IdentificadorFaltando(conta); !falta.empty())
        throw rtl::Exception(rtl::Format("%s não informado na carteira %s da conta %d (%s, banco %s): a remessa do "
                                         "banco o exige.",
                                         {falta, Carteira.Carteira, Carteira.Conta, numero,
                                          BancoComNome(conta.Banco, Carteira.Padrao, Carteira.Carteira)}));
    std::string recusa = boleto::RecusaDaRemessa(conta);
    // (and the legacy unit's, for the formats it writes, under the run's first number)
    if (recusa.empty())
        recusa = legado::RecusaDaRemessaLegada(conta, std::to_string(std::max<int64_t>(Primeiro, 1)));
    if (!recusa.empty())
        throw rtl::Exception(rtl::Format("A remessa da carteira %s da conta %d (%s, banco %s) não pode ser gerada: %s",
                                         {Carteira.Carteira, Carteira.Conta, numero,
                                          BancoComNome(conta.Banco, Carteira.Padrao, Carteira.Carteira), recusa}));
}

// Writes the links, the boletos, their audit rows and the new counter in one transaction, so an
// error before the commit leaves none of them. Returns the last number used, or 0 when the
// selection is empty. Documentos is filled as the run goes, so the caller can name the titles when
// an exception comes out.
int64_t TDMBoleto::gerar(const TCarteiraBoleto& Carteira, int64_t Primeiro, const rtl::TStringList& Instrucoes,
                         const std::string& LocalPagamento, int OrigemDocumento, const std::string& Especie,
                         std::string& Documentos) {
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    // Both refusals run before the transaction starts, so a wallet or payer that cannot be
    // accepted does not hold the wallet's row.
    recusarCNPJAlfanumerico(Carteira);
    conferirIdentificadoresDaRemessa(Carteira, Primeiro, bd);
    const rtl::TDateTime hoje = DiaLoja(bd);
    auto tr = NovaTransacao(bd);
    db::TTransactionGuard guarda(*tr);
    // The mark of this generation's audit rows: what the server keeps of it alone.
    const int64_t marca = MarcaDeGravacao();

    // The wallet row stays locked until the run is committed or undone: a
    // second station waits for it and then numbers after this run.
    int64_t max = 0, proximo = Primeiro;
    {
        db::TIBSQL trava(bd, tr.get());
        // Sets the counter to its own value: nothing changes, but the update makes this
        // transaction the holder of the row. The reading below must stay after it, in the same
        // transaction, or two stations could start from the same number.
        trava.SQL().SetText(std::string("update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = PROX_NOSSO_NUMERO ") +
                            CondicaoCarteira);
        parametrosCarteira(trava, Carteira);
        for (int tentativa = 0;; ++tentativa) {
            try {
                trava.ExecQuery();
                break;
            } catch (const db::EIBError& e) {
                // These codes are treated as the row being held by someone else and are tried
                // again. Other database errors leave at once.
                const bool bloqueio = e.HasCode(335544345) || e.HasCode(335544336) || e.HasCode(335544878);
                if (!bloqueio) throw;
                // There are up to 300 pauses of 50 ms, some 15 seconds plus the time of the
                // attempts themselves, before the user is told that another station holds the
                // wallet.
                if (tentativa >= 300)
                    throw rtl::Exception(rtl::Format(
                        "A carteira %s da conta %d está em uso por outra estação. Tente novamente em instantes.",
                        {Carteira.Carteira, Carteira.Conta}));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        db::TIBSQL le(bd, tr.get());
        le.SQL().SetText(std::string("select PROX_NOSSO_NUMERO, MAX_NOSSO_NUMERO from CARTEIRAS_BANCARIAS ") +
                         CondicaoCarteira);
        parametrosCarteira(le, Carteira);
        le.ExecQuery();
        if (!le.Eof()) {
            max = le.Fields(1)->IsNull() ? 0 : le.Fields(1)->AsLargeInt();
            const int64_t armazenado = paraInteiro(le.Fields(0)->IsNull() ? "" : le.Fields(0)->AsString(), 0);
            // The larger of the two numbers wins. Asked to start at 100 with 120 stored, the run
            // starts at 120; asked for 200, it starts at 200 and skips the numbers between. An
            // unreadable stored value counts as 0 and leaves the requested start.
            if (armazenado > proximo) proximo = armazenado;
        }
    }
    // Kept because the run may begin later than the number the user asked for.
    FPrimeiroUsado = proximo;

    const boleto::TContaCobranca contaBoleto = contaDaCarteira(Carteira, bd);
    std::string textoInstrucoes;
    for (int i = 0; i < Instrucoes.Count(); ++i) textoInstrucoes += Instrucoes[i] + "\r\n";

    db::TIBSQL endereco(bd, tr.get());
    endereco.SQL().SetText("select ENDERECO from PESSOAS where CODIGO = :CODIGO");
    db::TIBSQL ins(bd, tr.get());
    // Prepared once and executed for each boleto. Status 0, acceptance 'N', R$ and a zero rebate
    // are fixed in the text, so parameters cover the rest. Optional columns must be cleared
    // explicitly, or they would keep the value of the boleto before.
    ins.SQL().SetText(
        "insert into BOLETOS_BANCARIOS (ID, DATA_VENCIMENTO, DATA_DOCUMENTO, NUMERO_DOCUMENTO, ESPECIE_DOCUMENTO,\n"
        "ACEITE, DATA_PROCESSAMENTO, NOSSO_NUMERO, CONTA, CARTEIRA, PADRAO_CARTEIRA, CONVENIO, ESPECIE_MOEDA,\n"
        "VALOR_MOEDA, INSTRUCOES, VALOR_DOCUMENTO, MORA_DIARIA, MULTA_ATRASO, VALOR_DESCONTO, DATA_DESCONTO,\n"
        "VALOR_ABATIMENTO, SACADO, ENDERECO, LOCAL_PAGAMENTO, SITUACAO, NOSSO_NUMERO_BANCO)\n"
        "values (:ID, :DATA_VENCIMENTO, :DATA_DOCUMENTO, :NUMERO_DOCUMENTO, :ESPECIE_DOCUMENTO, 'N',\n"
        ":DATA_PROCESSAMENTO, :NOSSO_NUMERO, :CONTA, :CARTEIRA, :PADRAO, :CONVENIO, 'R$', 1, :INSTRUCOES,\n"
        ":VALOR_DOCUMENTO, :MORA_DIARIA, :MULTA_ATRASO, :VALOR_DESCONTO, :DATA_DESCONTO, 0, :SACADO, :ENDERECO,\n"
        ":LOCAL_PAGAMENTO, 0, :NOSSO_NUMERO_BANCO)");
    db::TIBSQL link(bd, tr.get());
    link.SQL().SetText(
        "insert into BOLETOS_RECEBER (BOLETOS_BANCARIOS_ID, RECEBER_NUMDOC, VALOR, NOSSO_NUMERO)\n"
        "values (:ID, :NUMDOC, :VALOR, :NOSSO_NUMERO)");
    db::TIBSQL gen(bd, tr.get());
    // Generator values are not given back by a rollback, so an undone run leaves a gap in the ids.
    // The boleto numbers leave none, as their counter is an ordinary column updated in this
    // transaction.
    gen.SQL().SetText("select gen_id(GEN_BOLETO_ID, 1) from RDB$DATABASE");

    std::vector<std::pair<int, int64_t>> gerados;
    // Starting digitosConferidos at 0 makes the very first number go through the length check.
    size_t i = 0, digitosConferidos = 0;
    const size_t n = FSelecao.size();
    // The titles of a boleto due before today, left out of the run alone.
    std::vector<std::string> vencidos;
    while (i < n) {
        if (!FPermitirVencido) {
            // (the boleto's titles, as the grouping below takes them)
            size_t fim = i + 1;
            while (fim < n && FAgruparPorCliente && FSelecao[fim].CLIENTE == FSelecao[i].CLIENTE &&
                   !(FAgruparPorVencimento && FSelecao[fim].VENCIMENTO != FSelecao[fim - 1].VENCIMENTO))
                ++fim;
            rtl::TDateTime vencimento = 0;
            // The latest due date decides, as it becomes the boleto's own. With today the 10th, a
            // group due on the 5th and the 20th is generated, and one due on the 5th and the 8th
            // is set aside whole.
            for (size_t k = i; k < fim; ++k) vencimento = std::max(vencimento, FSelecao[k].VENCIMENTO);
            if (vencimento < hoje) {
                for (size_t k = i; k < fim; ++k)
                    vencidos.push_back(FSelecao[k].NUMDOC + " (" + rtl::FormatDateTime("dd/mm/yyyy", FSelecao[k].VENCIMENTO) + ")");
                // A set-aside group consumes neither an id nor a number, so the numbering of the
                // others has no hole.
                i = fim;
                continue;
            }
        }
        // The limit itself may still be used. One past it undoes the whole run, including the
        // boletos already inserted.
        if (max > 0 && proximo > max) throw rtl::Exception(MsgMaximoUltrapassado);
        if (!confirmarDuplicado(*tr, FSelecao[i].NUMDOC)) throw rtl::Exception("Processo interrompido pelo usuário");
        Currency devido, mora, multa, desconto;
        // The maxima start at zero and the minimum at the far end of the calendar, so the first
        // title replaces them.
        rtl::TDateTime ultimoDesconto = 0, ultimoVencimento = 0, primeiraEmissao = rtl::EncodeDate(9999, 12, 31);
        std::vector<std::string> lista;
        int enderecoGrupo = 0, contagem = 0;
        const int pagador = FSelecao[i].CLIENTE;
        gen.ExecQuery();
        // The id is drawn before the titles are walked because the link rows carry it and are
        // inserted ahead of the boleto itself.
        const int id = gen.Fields(0)->AsInteger();
        gen.Close();
        Documentos.clear();
        while (true) {
            const TTituloSelecionado& t = FSelecao[i];
            devido += t.VALOR_DEVIDO;
            mora += t.MORA_DIARIA;
            multa += t.VALOR_MULTA;
            desconto += t.VALOR_DESCONTO;
            ultimoDesconto = std::max(ultimoDesconto, t.DATA_DESCONTO);
            ultimoVencimento = std::max(ultimoVencimento, t.VENCIMENTO);
            primeiraEmissao = std::min(primeiraEmissao, t.EMISSAO);
            // Source 0 names the titles and source 1 their invoices; a title without an invoice
            // adds nothing. Another value leaves the list empty, and the boleto is then refused
            // for having no document number.
            if (OrigemDocumento == 0) lista.push_back(t.NUMDOC);
            else if (OrigemDocumento == 1 && t.NOTA_FISCAL != 0) lista.push_back(std::to_string(t.NOTA_FISCAL));
            Documentos = cobranca::Juntar(lista, ", ");
            link.ParamByName("ID")->SetAsInteger(id);
            link.ParamByName("NUMDOC")->SetAsString(t.NUMDOC);
            link.ParamByName("VALOR")->SetAsCurrency(t.VALOR_DEVIDO);
            link.ParamByName("NOSSO_NUMERO")->SetAsString(std::to_string(proximo));
            link.ExecQuery();
            // Zero means no address yet, a positive value the address shared so far and -1 a
            // disagreement. Addresses 5 and 5 give 5, while 5 and 8 give -1, which then stays
            // until the group ends.
            if (enderecoGrupo == 0) enderecoGrupo = t.ENDERECO_ID;
            else if (enderecoGrupo > 0 && t.ENDERECO_ID != enderecoGrupo) enderecoGrupo = -1;
            ++contagem;
            ++i;
            // Without grouping a boleto takes one title. With it, the boleto closes at another
            // payer or, if the option is on, at another due date. The index has already moved on,
            // so the outer loop resumes at the next boleto's first title.
            if (i >= n || !FAgruparPorCliente) break;
            if (FSelecao[i].CLIENTE != pagador) break;
            if (FAgruparPorVencimento && FSelecao[i].VENCIMENTO != FSelecao[i - 1].VENCIMENTO) break;
        }
        int enderecoBoleto = enderecoGrupo;
        // With no common address, the boleto falls back to the one in the payer's register, and
        // the column stays null if that is missing too.
        if (enderecoBoleto <= 0) {
            endereco.ParamByName("CODIGO")->SetAsInteger(pagador);
            endereco.ExecQuery();
            enderecoBoleto = endereco.Eof() || endereco.Fields(0)->IsNull() ? 0 : endereco.Fields(0)->AsInteger();
            endereco.Close();
        }
        std::string instrucoes = textoInstrucoes;
        // Titles 101 and 102 on one boleto print "(*)" as the document number, and the line "(*)
        // N. Documentos: 101, 102" closes the instructions. A boleto of a single title carries
        // that title's document directly.
        if (contagem > 1) instrucoes += "(*) N. Documentos: " + cobranca::Juntar(lista, ", ");
        const std::string numero = lista.size() > 1 ? "(*)" : lista.empty() ? "" : lista.front();
        // Reached, for example, when invoices are the source and no title of the group has one.
        // The exception undoes the run.
        if (numero.empty()) throw rtl::Exception("Valor do campo 'Nº do documento' não pode ser nulo");
        auto p = [&](const char* nome) { return ins.ParamByName(nome); };
        p("ID")->SetAsInteger(id);
        p("DATA_VENCIMENTO")->SetAsDate(ultimoVencimento);
        p("DATA_DOCUMENTO")->SetAsDate(primeiraEmissao);
        // Cut to the 11 characters that NUMERO_DOCUMENTO holds in the register.
        p("NUMERO_DOCUMENTO")->SetAsString(numero.substr(0, 11));
        p("ESPECIE_DOCUMENTO")->SetAsString(Especie);
        p("DATA_PROCESSAMENTO")->SetAsDate(hoje);
        p("NOSSO_NUMERO")->SetAsLargeInt(proximo);
        p("CONTA")->SetAsInteger(Carteira.Conta);
        p("CARTEIRA")->SetAsString(Carteira.Carteira);
        p("PADRAO")->SetAsInteger(Carteira.Padrao);
        p("CONVENIO")->SetAsString(Carteira.Convenio);
        p("INSTRUCOES")->SetAsString(instrucoes);
        p("VALOR_DOCUMENTO")->SetAsCurrency(devido);
        p("MORA_DIARIA")->SetAsCurrency(mora);
        p("MULTA_ATRASO")->SetAsCurrency(multa);
        p("VALOR_DESCONTO")->SetAsCurrency(desconto);
        if (ultimoDesconto > 0) p("DATA_DESCONTO")->SetAsDate(ultimoDesconto);
        else p("DATA_DESCONTO")->Clear();
        p("SACADO")->SetAsInteger(pagador);
        if (enderecoBoleto > 0) p("ENDERECO")->SetAsInteger(enderecoBoleto);
        else p("ENDERECO")->Clear();
        p("LOCAL_PAGAMENTO")->SetAsString(LocalPagamento);
        // A number longer than the bank's boleto takes is refused here, not
        // left to the printout and the remittance: it is looked at each time
        // the run's numbers grow by a digit, where the boleto of the wallet's
        // shortest number prints.
        if (const std::string n = std::to_string(proximo); n.size() != digitosConferidos) {
            // The check runs for the first boleto and then when the length changes, as from 999 to
            // 1000, because the refusal sought here concerns the length.
            digitosConferidos = n.size();
            // Skipped when the account is gone or when the bank gives the numbers itself. The
            // second call tries the number 1: if that is refused as well, the reason is not the
            // length, and it is not raised here.
            if (contaBoleto.Banco != 0 && !boleto::BancoNumeraOsTitulos(contaBoleto))
                if (const std::string motivo = boleto::RecusaDaImpressao(contaBoleto, n);
                    !motivo.empty() && boleto::RecusaDaImpressao(contaBoleto, "1").empty())
                    throw rtl::Exception(rtl::Format(
                        "O boleto de %s não pode ser gerado com o nosso número %s da carteira %s da conta %d: %s\r\n"
                        "Nenhum boleto foi gerado.",
                        {numero, n, Carteira.Carteira, Carteira.Conta, motivo}));
        }
        // (a number the layout refuses is left to the printout, which
        // tells why)
        const std::string doBanco = ComporNumeroDoBanco(contaBoleto, std::to_string(proximo), primeiraEmissao, hoje,
                                                        ultimoVencimento, devido);
        if (doBanco.empty()) p("NOSSO_NUMERO_BANCO")->Clear();
        else p("NOSSO_NUMERO_BANCO")->SetAsString(doBanco);
        ins.ExecQuery();
        // Written in the same transaction as the boleto and with the run's mark.
        // guardadosNoServidor looks for this row, so the mark must be the same for the whole run.
        quarv::GravarLogTabela(*tr, "BOLETOS_BANCARIOS", std::to_string(id), "I", FUsuario, FSupervisor, "", marca);
        gerados.emplace_back(id, proximo);
        ++proximo;
    }
    const std::string textoVencidos =
        vencidos.empty() ? std::string()
                         : vencidos.size() == 1
                               ? "Vencimento inválido: o título " + vencidos[0] +
                                     " está vencido e não teve boleto gerado."
                               : "Vencimento inválido: os títulos " + cobranca::Juntar(vencidos, ", ") +
                                     " estão vencidos e não tiveram boleto gerado.";
    // With nothing made, the transaction is not committed. Titles that are all overdue raise the
    // explanation as an error, and an empty selection just returns 0.
    if (gerados.empty()) {
        if (!vencidos.empty()) throw rtl::Exception(textoVencidos);
        return 0;
    }
    {
        // The counter goes in the same transaction as the boletos, so either both are stored or
        // neither is, and a number is not handed out again after a successful run.
        db::TIBSQL q(bd, tr.get());
        q.SQL().SetText(std::string("update CARTEIRAS_BANCARIAS set PROX_NOSSO_NUMERO = :PROXIMO ") + CondicaoCarteira);
        parametrosCarteira(q, Carteira);
        q.ParamByName("PROXIMO")->SetAsLargeInt(proximo);
        q.ExecQuery();
    }
    try {
        guarda.Commit();
    } catch (const db::EIBError& e) {
        // The commit was sent and the connection broke before its answer:
        // the server may have kept the boletos and taken their numbers.
        if (!e.IsConnectionLost()) throw;
        quarv::GravarLog(rtl::Format("[E] %s.%s [%s]: sem resposta da confirmação: %s",
                                     {Name(), "GerarBoletos", Documentos, e.Message()}));
        // Stored before the server is asked: if the question too goes unanswered, the exception
        // leaves from here and the next GerarBoletos needs these four fields to find out what
        // happened.
        FNaoConfirmados = gerados;
        FMarcaNaoConfirmada = marca;
        FSelecaoNaoConfirmada = selecaoGerada(Carteira);
        FCarteiraNaoConfirmada = Carteira;
        const std::optional<bool> guardados = guardadosNoServidor(gerados, marca);
        if (!guardados) throw EGravacaoNaoConfirmada(TextoBoletosNaoConfirmados());
        FNaoConfirmados.clear();
        if (!*guardados) throw;   // not kept: as a connection lost before the commit
        return concluirGuardados(gerados, max);
    }
    for (const auto& g : gerados) FGerados.push_back(g.first);
    // Shown after the commit, since the titles left out do not undo the boletos made for the
    // others.
    if (!vencidos.empty()) ui::MessageDlg(textoVencidos, ui::mtWarning, ui::mbOK);
    if (max > 0 && proximo == max) ui::MessageDlg(MsgMaximoAtingido, ui::mtWarning, ui::mbOK);
    // Leaves the new boletos open in the main table, which RegistrarBoletos walks afterwards when
    // the wallet has an online service.
    AbrirBoletos(FGerados);
    return gerados.back().second;
}

std::string TDMBoleto::TextoBoletosNaoConfirmados() {
    return "A conexão com o servidor do banco de dados caiu enquanto os boletos eram gravados, e ainda não se sabe se "
           "o servidor os guardou. Gere os boletos de novo assim que o servidor voltar: eles são conferidos no "
           "servidor antes, e nunca gerados duas vezes.";
}

std::string TDMBoleto::TextoBoletosGuardados() {
    return "A conexão com o servidor do banco de dados caiu no fim da gravação dos boletos, mas o servidor os "
           "guardou: os boletos estão gravados.";
}

std::string TDMBoleto::TextoBoletosAnteriores(const std::string& Documentos, bool Guardados) {
    return Guardados ? "A conexão com o servidor do banco de dados caiu no fim da gravação dos boletos anteriores "
                       "(documento(s) " + Documentos + "), mas o servidor os guardou: eles estão gravados. Os "
                       "boletos dos títulos selecionados agora são gerados em seguida."
                     : "A conexão com o servidor do banco de dados caiu durante a gravação dos boletos anteriores "
                       "(documento(s) " + Documentos + "), e o servidor não os guardou: eles não foram gerados. Os "
                       "boletos dos títulos selecionados agora são gerados em seguida.";
}

// What a generation writes: each title with its amounts, the wallet and
// how the titles are grouped into boletos.
TSelecaoGravada TDMBoleto::selecaoGerada(const TCarteiraBoleto& Carteira) const {
    // Decides whether a repeated attempt is the same generation. Instructions, payment place,
    // first number and document kind take no part, so changing just those still counts as the same
    // run. Changing an amount, the wallet or the grouping makes it another.
    TSelecaoGravada s;
    for (const TTituloSelecionado& t : FSelecao)
        s.Titulo(t.NUMDOC, {t.VALOR_DEVIDO, t.MORA_DIARIA, t.VALOR_MULTA, t.VALOR_DESCONTO});
    s.Escolha(Carteira.Conta).Escolha(Carteira.Carteira).Escolha(Carteira.Padrao).Escolha(Carteira.Convenio);
    s.Escolha(FAgruparPorCliente).Escolha(FAgruparPorVencimento);
    return s;
}

// The earlier generation, cut at its commit, was of other titles than this
// one: the user is told whether the server kept it; its boletos kept on
// this wallet are opened and registered with this generation's.
void TDMBoleto::anterioresDeOutraSelecao(const std::vector<std::pair<int, int64_t>>& Boletos, bool Guardados,
                                         const TCarteiraBoleto& Carteira) {
    // Needs a list that is not empty, which the caller has tested, since the first and last ids
    // are named in the log.
    quarv::GravarLog(rtl::Format("%s.%s: boletos %d a %d (documento(s) %s) %s pelo servidor, a resposta da "
                                 "confirmação perdida; gerando os de outra seleção",
                                 {Name(), "GerarBoletos", Boletos.front().first, Boletos.back().first,
                                  FSelecaoNaoConfirmada.Documentos(),
                                  std::string(Guardados ? "gravados" : "não gravados")}));
    ui::MessageDlg(TextoBoletosAnteriores(FSelecaoNaoConfirmada.Documentos(), Guardados),
                   Guardados ? ui::mtInformation : ui::mtWarning, ui::mbOK);
    const TCarteiraBoleto& c = FCarteiraNaoConfirmada;
    // FGerados is registered under a single wallet, so the earlier boletos join it only if the
    // four parts of the wallet agree. Those of another wallet are reported but not opened.
    if (Guardados && c.Conta == Carteira.Conta && c.Carteira == Carteira.Carteira && c.Padrao == Carteira.Padrao &&
        c.Convenio == Carteira.Convenio)
        for (const auto& b : Boletos) FGerados.push_back(b.first);
}

// Each boleto of a generation commits with its audit row: the last one's
// row and audit row, by the generation's mark (another station's boleto may
// carry the id, handed out again by a restarted server), tell whether the
// server kept the whole generation.
std::optional<bool> TDMBoleto::guardadosNoServidor(const std::vector<std::pair<int, int64_t>>& Boletos,
                                                   int64_t Marca) {
    // The run commits as one transaction, so the last boleto answers for the others. The list must
    // not be empty.
    const int id = Boletos.back().first;
    // Three answers are possible: kept, not kept, or no value when the server could not be asked.
    // Callers must tell the last from a "no", since generating again on a missing answer could
    // duplicate the boletos.
    return GuardadaNoServidor(cobranca::Banco(FBancoDados), [id, Marca](db::TIBSQL& q) {
        q.SQL().SetText(
            "select count(*) from BOLETOS_BANCARIOS B where B.ID = :ID and exists (select 1 from LOG_TABELAS L "
            "where L.TABELA = 'BOLETOS_BANCARIOS' and L.CHAVE = :CHAVE and L.TIPO = 'I' and L.MARCA = :MARCA)");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ParamByName("CHAVE")->SetAsString(std::to_string(id));
        q.ParamByName("MARCA")->SetAsLargeInt(Marca);
        q.ExecQuery();
        return q.Fields(0)->AsInteger() > 0;
    });
}

// The boletos the server kept though their commit's answer was lost: the
// generation ends as a confirmed one does, the user told so.
int64_t TDMBoleto::concluirGuardados(const std::vector<std::pair<int, int64_t>>& Boletos, int64_t Maximo) {
    quarv::GravarLog(rtl::Format("%s.%s: boletos %d a %d gravados pelo servidor, a resposta da confirmação perdida",
                                 {Name(), "GerarBoletos", Boletos.front().first, Boletos.back().first}));
    // (after an earlier generation's kept on the same wallet, if any)
    for (const auto& g : Boletos) FGerados.push_back(g.first);
    ui::MessageDlg(TextoBoletosGuardados(), ui::mtInformation, ui::mbOK);
    // The last number plus one is the next to hand out, the same comparison that a confirmed run
    // makes. A limit of 0 or -1 gives no warning.
    if (Maximo > 0 && Boletos.back().second + 1 == Maximo) ui::MessageDlg(MsgMaximoAtingido, ui::mtWarning, ui::mbOK);
    AbrirBoletos(FGerados);
    return Boletos.back().second;
}

// Sends the boletos of the last generation to the bank, by the online service or by a new
// remittance, as the wallet is configured. It depends on GerarBoletos having left FGerados filled
// and those boletos open in the main table.
void TDMBoleto::RegistrarBoletos(const TCarteiraBoleto& Carteira) {
    if (FGerados.empty()) return;
    auto config = GetConfiguracaoBoleto(Carteira.Conta, Carteira.Carteira, Carteira.Padrao, Carteira.Convenio,
                                        cobranca::Banco(FBancoDados));
    if (config->BancoCobranca != bcoNenhum) {
        // Each boleto in turn; an error stops the walk, those registered stay so.
        const db::TBookmark marca = TabelaPrincipal.GetBookmark();
        for (TabelaPrincipal.First(); !TabelaPrincipal.Eof(); TabelaPrincipal.Next()) RegistrarBoletoOnline();
        // The bookmark is checked before use because the row may no longer be there after the
        // walk. If a registration throws, this line is not reached and the cursor stays on the
        // boleto that failed.
        if (TabelaPrincipal.BookmarkValid(marca)) TabelaPrincipal.GotoBookmark(marca);
        return;
    }
    // Without an online service, the boletos go into one new remittance. It is filled from
    // FGerados and does not move the register's cursor.
    std::unique_ptr<TDMRemessa> remessa(ui::New<TDMRemessa>(nullptr, cobranca::Banco(FBancoDados), true));
    remessa->NovaRemessa(Carteira.Conta, Carteira.Carteira);
    for (int id : FGerados) remessa->AdicionarBoleto(id);
    if (!remessa->Gravar()) throw rtl::Exception("Não foi possível gravar a remessa dos boletos gerados");
}

// ---- Printout and e-mail ----------------------------------------------------------------------

std::string SQLBoletosImpressao() {
    // Ends before the where clause, which the caller appends. The column names must agree with
    // what PreencherBoletoImpressao reads. CONTA_EXISTE comes from a left join and is null when
    // the boleto's account is gone, and that is how the absence is noticed.
    return std::string(
        "select BB.LOCAL_PAGAMENTO, BB.INSTRUCOES, BB.MULTA_ATRASO, BB.MORA_DIARIA, BB.VALOR_DESCONTO,\n"
        "BB.DATA_DESCONTO, BB.NUMERO_DOCUMENTO, BB.NOSSO_NUMERO, BB.DATA_DOCUMENTO, BB.DATA_PROCESSAMENTO,\n"
        "BB.DATA_VENCIMENTO, BB.VALOR_DOCUMENTO, BB.ACEITE, BB.ESPECIE_DOCUMENTO, BB.ESPECIE_MOEDA, BB.CARTEIRA,\n"
        "BB.PADRAO_CARTEIRA, BB.CONVENIO, BB.QRCODE_PIX, BB.CONTA, BB.VALOR_ABATIMENTO, BB.ID, BB.SACADO,\n"
        "BB.NOSSO_NUMERO_BANCO, BB.SITUACAO SITUACAO_BOLETO,\n"
        "CT.CODCEDENTE, CT.CODCEDENTEDIGITO, CT.NUMERO, CT.NUMERODIGITO, CT.NUMBANCO, CT.AGENCIA, CT.AGENCIADIGITO,\n"
        "CT.AGENCIACONTADIGITO,\n"
        "TI.NOME_RAZAOSOCIAL NOME_TITULAR, TI.CPF_CNPJ CPF_TITULAR, TE.LOGRADOURO LOG_TITULAR, TE.NUMERO NUM_TITULAR,\n"
        "TE.COMPLEMENTO COMP_TITULAR, TE.BAIRRO BAIRRO_TITULAR, TC.CIDADE CIDADE_TITULAR, TC.UF UF_TITULAR,\n"
        "PE.CPF_CNPJ, PE.NOME_RAZAOSOCIAL, EN.LOGRADOURO, EN.NUMERO NUMERO_ENDERECO, EN.COMPLEMENTO, EN.BAIRRO,\n"
        "CI.CIDADE, CI.UF, EN.CEP, CT.CODIGO CONTA_EXISTE\n"
        "from BOLETOS_BANCARIOS BB\n"
        "left join CONTAS CT on (CT.CODIGO = BB.CONTA)\n"
        "left join PESSOAS TI on (TI.CODIGO = CT.CODIGO_TITULAR)\n"
        "left join ENDERECOS TE on (TE.ID = TI.ENDERECO)\n"
        "left join CIDADES TC on (TC.CODIGO = TE.CIDADE)\n"
        "left join PESSOAS PE on (PE.CODIGO = BB.SACADO)\n"
        "left join ENDERECOS EN on (EN.ID = BB.ENDERECO)\n"
        "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n");
}

// A type of its own lets a caller tell a boleto that merely has to wait from a real error.
// AnexarBoletosDaNota catches it and goes on with the others.
TBoletoAguardaNumero::TBoletoAguardaNumero(const std::string& Documento)
    : rtl::Exception(rtl::Format("O boleto %s aguarda o nosso número que o banco lhe dá: imprima-o e envie-o ao "
                                 "pagador depois que o retorno do banco confirmar a sua entrada.",
                                 {Documento})),
      Documento(Documento) {}

// Fills the printable boleto from the current row of SQLBoletosImpressao and returns the account
// that the layout needs. It throws when the account is missing or the bank has yet to give the
// number, so the caller must not use a half-filled boleto after an exception.
boleto::TContaCobranca PreencherBoletoImpressao(db::TIBSQL& q, impboleto::TImpBoleto& b) {
    auto s = [&](const char* n) { return q.FieldByName(n)->IsNull() ? std::string() : q.FieldByName(n)->AsString(); };
    auto c = [&](const char* n) { return q.FieldByName(n)->AsCurrency(); };
    auto dt = [&](const char* n) { return q.FieldByName(n)->IsNull() ? 0.0 : q.FieldByName(n)->AsDateTime(); };
    if (q.FieldByName("CONTA_EXISTE")->IsNull())
        throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {"Conta", s("CONTA")}));
    b.LocalPagamento = s("LOCAL_PAGAMENTO");
    rtl::TStringList linhas;
    linhas.SetText(s("INSTRUCOES"));
    // The fine, interest, discount and rebate lines are composed from the amounts and go ahead of
    // the stored instructions. Zero amounts add no line.
    std::vector<std::string> frente;
    if (c("MULTA_ATRASO") > Currency())
        frente.push_back("Após o vencimento cobrar multa de R$ " + rtl::FormatCurr(",0.00", c("MULTA_ATRASO")));
    if (c("MORA_DIARIA") > Currency())
        frente.push_back("Após o vencimento cobrar mora de R$ " + rtl::FormatCurr(",0.00", c("MORA_DIARIA")) +
                         " por dia de atraso");
    if (c("VALOR_DESCONTO") > Currency())
        frente.push_back("Conceder desconto de R$ " + rtl::FormatCurr(",0.00", c("VALOR_DESCONTO")) +
                         " para pagamento até " + rtl::FormatDateTime("dd/mm/yyyy", dt("DATA_DESCONTO")));
    if (c("VALOR_ABATIMENTO") > Currency())
        frente.push_back("Conceder abatimento de R$ " + rtl::FormatCurr(",0.00", c("VALOR_ABATIMENTO")));
    for (const auto& l : frente) b.Instrucoes.Add(l);
    for (int i = 0; i < linhas.Count(); ++i) b.Instrucoes.Add(linhas[i]);
    b.Documento = s("NUMERO_DOCUMENTO");
    b.NossoNumero = s("NOSSO_NUMERO");
    b.NumeroDoBanco = s("NOSSO_NUMERO_BANCO");
    b.DataDocumento = dt("DATA_DOCUMENTO");
    b.DataProcessamento = dt("DATA_PROCESSAMENTO");
    b.Vencimento = dt("DATA_VENCIMENTO");
    b.Valor = c("VALOR_DOCUMENTO");
    b.Aceite = s("ACEITE");
    b.EspecieDoc = s("ESPECIE_DOCUMENTO");
    b.Especie = rtl::Trim(s("ESPECIE_MOEDA"));
    // The discount and its date go together, so a boleto without a discount does not carry a
    // leftover limit date.
    if (c("VALOR_DESCONTO") > Currency()) {
        b.ValorDesconto = c("VALOR_DESCONTO");
        b.DataDesconto = dt("DATA_DESCONTO");
    }
    TParametros& par = Parametros();
    const std::string enderecoEmpresa =
        par.GetEndereco() + " " + par.GetBairro() + " " + par.GetCidade() + "-" + par.GetUF();
    // An account held by someone else names the holder as the beneficiary
    // and the company as the guarantor; held by the company itself, the
    // company alone.
    if (q.FieldByName("CPF_TITULAR")->IsNull() ||
        rtl::CaracteresCPFCNPJ(s("CPF_TITULAR")) == rtl::CaracteresCPFCNPJ(par.GetCNPJCPF())) {
        b.Cedente.Nome = par.GetNomeBeneficiario();
        b.Cedente.Cnpj = par.GetCNPJCPF();
        b.Cedente.Endereco = enderecoEmpresa;
    } else {
        b.Cedente.Nome = s("NOME_TITULAR");
        b.Cedente.Cnpj = rtl::CaracteresCPFCNPJ(s("CPF_TITULAR"));
        const std::string numero = s("NUM_TITULAR");
        b.Cedente.Endereco =
            cobranca::Juntar({s("LOG_TITULAR"), numero.empty() ? "" : "Nº  " + numero, s("COMP_TITULAR")}, ", ") + " " +
            s("BAIRRO_TITULAR") + " " + s("CIDADE_TITULAR") + "-" + s("UF_TITULAR");
        b.SacadorAvalista.Nome = par.GetNomeBeneficiario();
        b.SacadorAvalista.CNPJ_CPF = par.GetCNPJCPF();
        b.SacadorAvalista.Endereco = enderecoEmpresa;
    }
    const boleto::TContaCobranca conta{static_cast<int>(cobranca::NumeroDigitado(s("NUMBANCO"), 3)),
                                       s("AGENCIA"),
                                       s("AGENCIADIGITO"),
                                       s("NUMERO"),
                                       s("NUMERODIGITO"),
                                       s("AGENCIACONTADIGITO"),
                                       s("CODCEDENTE"),
                                       s("CODCEDENTEDIGITO"),
                                       s("CARTEIRA"),
                                       s("CONVENIO"),
                                       q.FieldByName("PADRAO_CARTEIRA")->AsInteger()};
    // (not registered, or refused: the bank has given it no number)
    const int situacao =
        q.FieldByName("SITUACAO_BOLETO")->IsNull() ? 0 : q.FieldByName("SITUACAO_BOLETO")->AsInteger();
    // Status 0 or 2 with a bank that numbers the titles means there is no number to print yet. The
    // same statuses pass for the other banks, whose number was chosen here.
    if ((situacao == 0 || situacao == 2) && boleto::BancoNumeraOsTitulos(conta))
        throw TBoletoAguardaNumero(b.Documento);
    boleto::PreencherContaImpressao(b, conta);
    const std::string cpf = s("CPF_CNPJ");
    // A payer's document printed whole: an alphanumeric CNPJ's digits alone
    // would print as a CPF.
    b.Sacado.Pessoa = rtl::CaracteresCPFCNPJ(cpf).size() > 11 ? impboleto::TTipoPessoa::pJuridica
                                                               : impboleto::TTipoPessoa::pFisica;
    b.Sacado.CNPJ_CPF = FormatarCPFCNPJ(cpf);
    b.Sacado.Nome = s("NOME_RAZAOSOCIAL");
    b.Sacado.Endereco = cobranca::Juntar({s("LOGRADOURO"), s("NUMERO_ENDERECO"), s("COMPLEMENTO")}, ", ");
    b.Sacado.Bairro = s("BAIRRO");
    b.Sacado.Cidade = s("CIDADE");
    b.Sacado.Estado = s("UF");
    const std::string cep = cobranca::Digitos(s("CEP"));
    // Eight digits are laid out as in 12.345-678. A CEP of another length is printed as its bare
    // digits.
    b.Sacado.Cep = cep.size() == 8 ? cep.substr(0, 2) + "." + cep.substr(2, 3) + "-" + cep.substr(5) : cep;
    b.QrCodePIX = s("QRCODE_PIX");
    return conta;
}

std::unique_ptr<impboleto::TImpBoleto> TDMBoleto::CriarBoletoImpressao(int ID) {
    // Loads one stored boleto and lays it out, and the result belongs to the caller. It reads the
    // database and not the register's fields, so changes not yet saved are not printed. A
    // TBoletoAguardaNumero passes through to the caller.
    auto b = std::make_unique<impboleto::TImpBoleto>();
    bool achou = false;
    boleto::TContaCobranca conta;
    ConsultarLinhas(
        SQLBoletosImpressao() + "where BB.ID = :ID", [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(ID); },
        [&](db::TIBSQL& q) {
            achou = true;
            conta = PreencherBoletoImpressao(q, *b);
        },
        cobranca::Banco(FBancoDados));
    if (!achou) throw rtl::Exception(rtl::Format("Boleto %d não encontrado", {ID}));
    legado::RegistrarUnidadesLeg();
    boleto::GerarImpressao(*b, conta);
    return b;
}

std::string TDMBoleto::EmailsDoPagador(int Sacado) {
    // Gathers the payer's addresses for the mail. A person who is not in CLIENTES gives an empty
    // list, even with an address on file. The supplier contact and the additional addresses join
    // when the parameter asks for every address.
    std::string lista;
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    bool cliente = false;
    std::string email;
    ConsultarLinhas(
        "select PE.EMAIL from CLIENTES CL join PESSOAS PE on (PE.CODIGO = CL.CODIGO) where CL.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Sacado); },
        [&](db::TIBSQL& q) {
            cliente = true;
            email = q.Fields(0)->IsNull() ? std::string() : q.Fields(0)->AsString();
        },
        bd);
    if (!cliente) return lista;
    AdicionarEmail(lista, email);
    if (Parametros().GetIncluirTodosEmailsDestinatario()) {
        ConsultarLinhas(
            "select EMAIL_CONTATO from FORNECEDORES where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Sacado); },
            [&](db::TIBSQL& q) { AdicionarEmail(lista, q.Fields(0)->IsNull() ? "" : q.Fields(0)->AsString()); }, bd);
        std::string adicionais;
        LerConfiguracao("pessoas.emails_adicionais." + std::to_string(Sacado), "", false, adicionais, bd);
        AdicionarEmail(lista, adicionais);
    }
    return lista;
}

bool TDMBoleto::EnviarPorEmail(const std::string& Enderecos) {
    // Returns false when no boleto is open, when the record is being edited or when the mail was
    // not sent. An edited record is turned away because the printout comes from the stored data. A
    // malformed address throws instead, before the boleto is built.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || db::InEditModes(TabelaPrincipal.State()))
        return false;
    const TDestinosEmail destinos = SepararEmails(Enderecos);
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    auto boleto = CriarBoletoImpressao(id);
    if (!impboleto::EnviarBoletoEmail(*boleto, destinos.Principal,
                                      ExpandirCaminho(TParametros(cobranca::Banco(FBancoDados)).GetPathLogosBoleto()),
                                      destinos.Copias))
        return false;
    // Marked as mailed under the number it carries.
    NaTransacaoPropria(cobranca::Banco(FBancoDados), [&](db::TIBSQL& q) {
        // The mark is written after the mail has gone, in a transaction of its own. A failed
        // sending leaves the boleto unmarked.
        q.SQL().SetText("update BOLETOS_BANCARIOS set EMAIL_ENVIADO = AGORA_LOJA() where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        // (the window shows the mark at once)
        q.Close();
        q.SQL().SetText("select ID, EMAIL_ENVIADO from BOLETOS_BANCARIOS where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        TabelaPrincipal.RefreshRecords(q);
        q.Close();
    });
    return true;
}

// ---- The register window ------------------------------------------------------------------

std::unique_ptr<rtl::TStringList> TDMBoleto::PadroesDaContaAtual() {
    // With no table open or no account chosen, 0 is looked up as the account code, and the list is
    // "(nenhum)" when no account has it.
    db::TField* conta = TabelaPrincipal.Active() ? TabelaPrincipal.FieldByName("CONTA") : nullptr;
    return PadroesDaConta(conta && !conta->IsNull() ? conta->AsInteger() : 0);
}

// Sums the linked titles of the boleto in view. Besides returning the sum it renews
// FTotalAmortizacao, so the running total kept while typing starts again from the posted lines.
Currency TDMBoleto::TotalAmortizacao() {
    Currency total;
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return total;
    // A line being typed is summed once it is posted (walking the lines
    // would post it under the user's hands).
    if (db::InEditModes(TabelaDetalhe.State())) return FTotalAmortizacao;
    // The walk must leave the user on the same line, so the place is kept and restored. The
    // controls are off in between because a window that sums on each move would start another walk
    // from inside this one.
    const db::TBookmark marca = TabelaDetalhe.GetBookmark();
    TabelaDetalhe.DisableControls();
    TabelaDetalhe.First();
    while (!TabelaDetalhe.Eof()) {
        total += TabelaDetalhe.FieldByName("VALOR")->AsCurrency();
        TabelaDetalhe.Next();
    }
    TabelaDetalhe.GotoBookmark(marca);
    TabelaDetalhe.EnableControls();
    FTotalAmortizacao = total;
    return total;
}

void TDMBoleto::PesquisarSacado() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    if (!FPessoas) {
        // Created at the first search and reused afterwards. This module is passed as its owner,
        // so it is not freed here.
        FPessoas = ui::New<TDMPessoas2>(this, cobranca::Banco(FBancoDados), true);
    }
    FPessoas->SetMostrarInativos(false);
    if (FPessoas->Pesquisar() && ModuloTemRegistro(FPessoas))
        TabelaPrincipal.FieldByName("SACADO")->SetAsInteger(FPessoas->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMBoleto::PesquisarConta() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    // Unlike the payer's search, this module lives for one call and is released through ui::Free
    // by the custom deleter. Setting CONTA fires its handlers, so a new boleto is also given the
    // number proposed for the chosen account.
    std::unique_ptr<TDMContas, void (*)(TDMContas*)> contas(
        ui::New<TDMContas>(nullptr, cobranca::Banco(FBancoDados), 1), [](TDMContas* c) { ui::Free(c); });
    int codigo = -1;
    std::string numero;
    if (contas->SelecionarConta(codigo, numero) && codigo > 0) TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(codigo);
}

void TDMBoleto::PesquisarEndereco() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    if (!FEnderecos) {
        FEnderecos = ui::New<TDMEndereco>(this, cobranca::Banco(FBancoDados), true);
    }
    // Set on every call, as the module is reused and the payer may have changed since the last
    // search.
    FEnderecos->SetPessoa(TabelaPrincipal.FieldByName("SACADO")->AsInteger());
    if (FEnderecos->Pesquisar() && ModuloTemRegistro(FEnderecos))
        TabelaPrincipal.FieldByName("ENDERECO")->SetAsInteger(FEnderecos->TabelaPrincipal.FieldByName("ID")->AsInteger());
}

void TDMBoleto::NovoEndereco() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    // An id of zero means that no address was added, and the boleto keeps the one it had.
    if (const int id = AdicionarEnderecoPessoa(TabelaPrincipal.FieldByName("SACADO")->AsInteger(),
                                               cobranca::Banco(FBancoDados)))
        TabelaPrincipal.FieldByName("ENDERECO")->SetAsInteger(id);
}

// Lets the user pick an open title for the current line. It fills the title's number alone, so the
// amount to settle is still left to be typed. Titles whose SITUACAO is null are not offered, as
// the condition is a plain equality.
void TDMBoleto::PesquisarTitulo() {
    if (!TabelaDetalhe.Active()) return;
    if (!FTitulos) FTitulos = std::make_unique<db::TIBQuery>(cobranca::Banco(FBancoDados), &TRLocal);
    TPedidoPesquisa pedido;
    pedido.Tabela = FTitulos.get();
    pedido.SQL =
        "select R.NUMDOC, R.DATAEMISSAO, R.DATAVENCTO, R.CLIENTE, P.NOME_RAZAOSOCIAL, R.VALOR\n"
        "from RECEBER R left join PESSOAS P on (P.CODIGO = R.CLIENTE)\n"
        "where R.SITUACAO = 0";
    pedido.NomeTela = "Títulos do boleto";
    pedido.CampoInicial = "NUMDOC";
    // Starts as the plain query and is handed to the search window, which may change it. What is
    // run below is this text, and an empty result changes nothing in the lines.
    std::string resultado = pedido.SQL;
    if (!JanelasCadastro().Pesquisar(*this, pedido, resultado)) return;
    if (FTitulos->Active()) FTitulos->Close();
    FTitulos->SQL().SetText(resultado);
    FTitulos->Open();
    if (FTitulos->IsEmpty()) return;
    // The detail must be in an edit state before a field is set. An empty detail gets a new line,
    // and otherwise the current line has its title replaced.
    if (!db::InEditModes(TabelaDetalhe.State())) {
        if (TabelaDetalhe.IsEmpty()) TabelaDetalhe.Append();
        else TabelaDetalhe.Edit();
    }
    TabelaDetalhe.FieldByName("RECEBER_NUMDOC")->SetAsString(FTitulos->FieldByName("NUMDOC")->AsString());
}

void TDMBoleto::CopiarQrCode() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const std::string texto = TabelaPrincipal.FieldByName("QRCODE_PIX")->AsString();
    // A boleto without the PIX text leaves the clipboard as it was, so what the user copied before
    // is not lost.
    if (!rtl::Trim(texto).empty()) ui::Clipboard().SetAsText(texto);
}

// Adds to a mail the PDFs of the boletos tied to an invoice. They are found by two ways joined in
// a union: through the invoice's sales, and through titles that point to the invoice directly. An
// invoice without boletos adds nothing.
void AnexarBoletosDaNota(db::TIBDatabase* BancoDados, int IDNotaFiscal, TAnexosEmail& Anexos) {
    db::TIBDatabase* bd = cobranca::Banco(BancoDados);
    struct TBoletoNota {
        int ID;
        std::string NossoNumero, Documento;
    };
    std::vector<TBoletoNota> boletos;
    std::vector<std::string> vendas;
    ConsultarLinhas(
        "select b.ID, vn.NUMERO, b.DATA_VENCIMENTO, b.NOSSO_NUMERO, b.NUMERO_DOCUMENTO\n"
        "from NOTASFISCAIS n\n"
        "inner join VENDAS_NOTASFISCAIS vn on (vn.ID_NOTAFISCAL = n.ID_NOTAFISCAL)\n"
        "inner join RECEBER r on (r.NUMFATURA = vn.NUMERO)\n"
        "inner join BOLETOS_RECEBER br on (br.RECEBER_NUMDOC = r.NUMDOC)\n"
        "inner join BOLETOS_BANCARIOS b on (b.ID = br.BOLETOS_BANCARIOS_ID)\n"
        "where n.ID_NOTAFISCAL = :ID_NOTAFISCAL\n"
        "union\n"
        "select b.ID, r.NUMFATURA, b.DATA_VENCIMENTO, b.NOSSO_NUMERO, b.NUMERO_DOCUMENTO\n"
        "from NOTASFISCAIS n\n"
        "inner join RECEBER r on (r.ID_NOTAFISCAL = n.ID_NOTAFISCAL)\n"
        "inner join BOLETOS_RECEBER br on (br.RECEBER_NUMDOC = r.NUMDOC)\n"
        "inner join BOLETOS_BANCARIOS b on (b.ID = br.BOLETOS_BANCARIOS_ID)\n"
        "where n.ID_NOTAFISCAL = :ID_NOTAFISCAL\n"
        "order by 3, 1",
        [&](db::TIBSQL& q) { q.ParamByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal); },
        [&](db::TIBSQL& q) {
            const int id = q.Fields(0)->AsInteger();
            // A boleto that settles titles of several sales comes once for each sale, but must be
            // attached once. The sale numbers are still gathered from the repeated rows, for the
            // name of the joint file.
            if (std::none_of(boletos.begin(), boletos.end(), [&](const TBoletoNota& b) { return b.ID == id; }))
                boletos.push_back({id, q.Fields(3)->AsString(), q.Fields(4)->IsNull() ? "" : q.Fields(4)->AsString()});
            if (!q.Fields(1)->IsNull()) {
                // Padded to seven digits, so sale 123 is written as 0000123.
                const std::string venda = rtl::Format("%7.7d", {q.Fields(1)->AsInteger()});
                if (std::find(vendas.begin(), vendas.end(), venda) == vendas.end()) vendas.push_back(venda);
            }
        },
        bd);
    if (boletos.empty()) return;
    std::unique_ptr<TDMBoleto> dm(ui::New<TDMBoleto>(nullptr, bd, true));
    // Declared before impressao, which keeps plain pointers to these boletos. Locals are destroyed
    // in reverse order, so the boletos outlive the object that points to them.
    std::vector<std::unique_ptr<impboleto::TImpBoleto>> impressos;
    impboleto::TImpressaoBoleto impressao;
    impressao.SetPathLogos(ExpandirCaminho(TParametros(bd).GetPathLogosBoleto()));
    // (a boleto still waiting for the bank's number goes with a later mail)
    for (size_t i = 0; i < boletos.size();) {
        try {
            impressos.push_back(dm->CriarBoletoImpressao(boletos[i].ID));
            // The index moves on after a success alone. After an erase the next boleto has slid
            // into the same place, and boletos and impressos stay aligned position by position,
            // which the loop that writes the files depends on.
            ++i;
        } catch (const TBoletoAguardaNumero&) {
            boletos.erase(boletos.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (boletos.empty()) return;
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(Anexos.Pasta());
    const int carne = LerConfiguracaoInt("nfe.email.anexar_boletos_vinculados.qtd_base_carne", 0, false, bd);
    // From the configured count up, the boletos share one PDF: with a setting of 3, three boletos
    // make one file and two make two files. The default of 0 turns this off. Boletos still waiting
    // for a number have already been removed and do not count.
    if (carne > 0 && static_cast<int>(boletos.size()) >= carne) {
        for (auto& b : impressos) impressao.Boletos().Add(b.get());
        const std::string arquivo = pasta + NomeArquivoValido("Boleto_" + cobranca::Juntar(vendas, ",") + ".pdf");
        impressao.ExportarPDF(1, arquivo);
        Anexos.AdicionarSeExistir(arquivo);
        return;
    }
    for (size_t i = 0; i < boletos.size(); ++i) {
        // The printing object is reused, so the previous boleto is taken out first, otherwise each
        // file would also hold the boletos before it.
        impressao.Boletos().Clear();
        impressao.Boletos().Add(impressos[i].get());
        // Named by the boleto's number and document, which tells apart the files written to the
        // same folder. NomeArquivoValido is applied because a document number such as "(*)" has
        // characters that file names may not accept.
        const std::string arquivo =
            pasta + NomeArquivoValido("Boleto_" + boletos[i].NossoNumero + "_" + boletos[i].Documento + ".pdf");
        impressao.ExportarPDF(0, arquivo);
        Anexos.AdicionarSeExistir(arquivo);
    }
}

}  // namespace quarv
