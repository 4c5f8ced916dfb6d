/*
 * Keeps the register of remittance batches and writes the bank file of each one as part of saving
 * it. The data module fills defaults from settings kept per account and wallet, adds boletos one
 * by one or by filter, and refuses a batch number already used. On save, AntesGravar checks the
 * number, AntesConfirmar stores the new defaults and calls GerarArquivoRemessa inside the batch's
 * transaction, and AposGravar shows the notice held back until then. GerarArquivoRemessa picks one
 * of two writers, the engine or the legacy pack, and both load each boleto through lerTitulo.
 * FNaGravacao tells the shared steps whether a save is under way, which decides the transaction
 * they use and when the user is told.
 */
#include "business/boleto/RemessaDados.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "business/finance/ContasDados.h"
#include "common/Funcoes.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/RelogioBoleto.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "payments/boleto/legacy/RemessaLegada.h"
#include "business/boleto/FuncoesCobranca.h"
#include "business/boleto/TratarRetornoDados.h"
#include "platform/net/Smtp.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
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


// Suffix of the settings kept per account and wallet: account 12 with wallet "17 " gives "12_17",
// and no account with no wallet gives "0_". Reading and writing both go through it, so changing
// the form would cut the saved values off from their readers.
std::string chave(int conta, const std::string& carteira) {
    return std::to_string(conta) + "_" + rtl::Trim(carteira);
}

// Accepts digits alone, after trimming: "001" gives 1, while "", "-5" and "12a" give padrao. The
// limit of 9 characters keeps the largest value at 999999999, which fits an int, so std::stoi
// cannot throw for range.
int inteiroDeTexto(const std::string& texto, int padrao) {
    const std::string t = rtl::Trim(texto);
    if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return padrao;
    return std::stoi(t);
}


// Removes or replaces the mark "(*)" wherever it occurs in a document number: "123(*)" becomes
// "123" with the default, or "123" followed by troca.
std::string semAsterisco(const std::string& s, const std::string& troca = "") {
    return rtl::StringReplace(s, "(*)", troca, rtl::rfReplaceAll);
}


// One boleto of a batch with its account, payer and account holder.
struct TTituloRemessa {
    int ID = 0;
    std::string NossoNumero, NumeroDocumento, Especie, Aceite, Carteira, LocalPagamento, Instrucoes, Convenio;
    // The number recorded from the boleto the client holds. When it is empty the writers skip
    // their comparison with it, as there is nothing to compare.
    std::string NumeroDoBanco;
    // A date of 0 stands for null in the table.
    rtl::TDateTime DataDocumento = 0, Vencimento = 0, Processamento = 0, DataDesconto = 0;
    Currency Valor, Mora, Multa, Desconto, Abatimento;
    // DiasMoraMulta is the number of days after the due date from which interest and fine run; 0
    // makes them start on the due date itself.
    int Padrao = 0, DiasMoraMulta = 0;
    // Payer.
    std::string NomeSacado, TipoPessoa, CpfCnpj, Telefone, Email, Logradouro, Numero, Complemento, Cep, Bairro,
        Cidade, UF;
    // Account.
    std::string NumBanco, Agencia, AgenciaDigito, CodCedente, CodCedenteDigito, NumeroConta, NumeroDigito,
        AgenciaContaDigito;
    // Holder.
    std::string NomeTitular, CpfTitular, LogradouroTitular, NumeroTitular, ComplementoTitular, BairroTitular,
        CepTitular, CidadeTitular, UFTitular;
};

// The beneficiary of the file: the account's holder, else the company.
struct TBeneficiario {
    // beneficiario fills this struct by position, so the order of the strings matters: all are of
    // the same type and a swap would compile without complaint.
    std::string Nome, Documento, Logradouro, Numero, Complemento, Bairro, Cidade, UF, CEP;
    // True when the data is the account holder's. The engine's writer then names the company as
    // guarantor, and the legacy one composes the street line from the holder's address.
    bool Titular = false;
};

// The choice rests on the holder's tax document, not on the name: an account whose holder has none
// falls back to the company. Letters are kept in the document so that an alphanumeric CNPJ still
// has its 14 characters; the postal code is reduced to digits.
TBeneficiario beneficiario(const TTituloRemessa& t) {
    TBeneficiario b;
    if (rtl::Trim(t.CpfTitular).empty()) {
        TParametros& p = Parametros();
        b = {p.GetNomeBeneficiario(), cobranca::LetrasEDigitos(p.GetCNPJCPF()), p.GetLogradouro(), p.GetNumero(),
             p.GetComplemento(), p.GetBairro(), p.GetCidade(), p.GetUF(), cobranca::Digitos(p.GetCEP()), false};
    } else {
        b = {t.NomeTitular, cobranca::LetrasEDigitos(t.CpfTitular), t.LogradouroTitular, t.NumeroTitular, t.ComplementoTitular,
             t.BairroTitular, t.CidadeTitular, t.UFTitular, cobranca::Digitos(t.CepTitular), true};
    }
    return b;
}

// Loads everything both writers need about one boleto, or throws with a message that names the
// boleto. The payer's chain of client, person, address and city is inner-joined, so a gap anywhere
// in it gives no row; the account holder's chain is left-joined and may come back empty, which
// beneficiario handles.
TTituloRemessa lerTitulo(db::TIBDatabase* bd, int id) {
    TTituloRemessa t;
    bool achou = false;
    db::ConsultarCacheada(
        *bd,
        "select BB.ID, BB.NOSSO_NUMERO, BB.NUMERO_DOCUMENTO, BB.ESPECIE_DOCUMENTO, BB.ACEITE, BB.DATA_DOCUMENTO,\n"
        "BB.DATA_VENCIMENTO, BB.VALOR_DOCUMENTO, BB.CARTEIRA, BB.PADRAO_CARTEIRA, BB.LOCAL_PAGAMENTO,\n"
        "BB.DATA_PROCESSAMENTO, BB.INSTRUCOES, BB.MORA_DIARIA, BB.MULTA_ATRASO, BB.VALOR_DESCONTO, BB.DATA_DESCONTO,\n"
        "BB.VALOR_ABATIMENTO, BB.CONVENIO, BB.NOSSO_NUMERO_BANCO,\n"
        "PE.NOME_RAZAOSOCIAL NOME_SACADO, PE.TIPO_PESSOA, PE.CPF_CNPJ, PE.TELEFONE, PE.EMAIL,\n"
        "EN.LOGRADOURO, EN.NUMERO NUMERO1, EN.COMPLEMENTO, EN.CEP, EN.BAIRRO, CI.CIDADE, CI.UF,\n"
        "CT.NUMBANCO, CT.AGENCIA, CT.AGENCIADIGITO, CT.CODCEDENTE, CT.CODCEDENTEDIGITO, CT.NUMERO, CT.NUMERODIGITO,\n"
        "CT.AGENCIACONTADIGITO,\n"
        "TI.NOME_RAZAOSOCIAL NOME_TITULAR, TI.CPF_CNPJ CPF_CNPJ_TITULAR, TE.LOGRADOURO LOGRADOURO_TITULAR,\n"
        "TE.NUMERO NUMERO_TITULAR, TE.COMPLEMENTO COMPLEMENTO_TITULAR, TE.BAIRRO BAIRRO_TITULAR,\n"
        "TE.CEP CEP_TITULAR, TC.CIDADE CIDADE_TITULAR, TC.UF UF_TITULAR,\n"
        "(select first 1 CB.TIPO_DATA_MORA_MULTA from CARTEIRAS_BANCARIAS CB where CB.CODIGO = BB.CONTA and\n"
        " CB.CARTEIRA = BB.CARTEIRA and CB.PADRAO = BB.PADRAO_CARTEIRA) TIPO_DATA_MORA_MULTA\n"
        "from BOLETOS_BANCARIOS BB\n"
        "join CLIENTES CL on (CL.CODIGO = BB.SACADO)\n"
        "join PESSOAS PE on (PE.CODIGO = CL.CODIGO)\n"
        "join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
        "join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
        "join CONTAS CT on (CT.CODIGO = BB.CONTA)\n"
        "left join PESSOAS TI on (TI.CODIGO = CT.CODIGO_TITULAR)\n"
        "left join ENDERECOS TE on (TE.ID = TI.ENDERECO)\n"
        "left join CIDADES TC on (TC.CODIGO = TE.CIDADE)\n"
        "where BB.ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); },
        [&](db::TIBSQL& q) {
            achou = true;
            // These readers turn null text into an empty string and a null date into 0, so the
            // rest of the code tests values instead of nulls.
            auto s = [&](const char* n) { return q.FieldByName(n)->IsNull() ? std::string() : q.FieldByName(n)->AsString(); };
            auto c = [&](const char* n) { return q.FieldByName(n)->AsCurrency(); };
            auto d = [&](const char* n) { return q.FieldByName(n)->IsNull() ? 0.0 : q.FieldByName(n)->AsDateTime(); };
            t.ID = id;
            t.NossoNumero = s("NOSSO_NUMERO");
            t.NumeroDoBanco = s("NOSSO_NUMERO_BANCO");
            t.NumeroDocumento = s("NUMERO_DOCUMENTO");
            t.Especie = s("ESPECIE_DOCUMENTO");
            t.Aceite = s("ACEITE");
            t.DataDocumento = d("DATA_DOCUMENTO");
            t.Vencimento = d("DATA_VENCIMENTO");
            t.Valor = c("VALOR_DOCUMENTO");
            t.Carteira = s("CARTEIRA");
            t.Padrao = q.FieldByName("PADRAO_CARTEIRA")->AsInteger();
            t.LocalPagamento = s("LOCAL_PAGAMENTO");
            t.Processamento = d("DATA_PROCESSAMENTO");
            t.Instrucoes = s("INSTRUCOES");
            t.Mora = c("MORA_DIARIA");
            t.Multa = c("MULTA_ATRASO");
            t.Desconto = c("VALOR_DESCONTO");
            t.DataDesconto = d("DATA_DESCONTO");
            t.Abatimento = c("VALOR_ABATIMENTO");
            t.Convenio = s("CONVENIO");
            t.NomeSacado = s("NOME_SACADO");
            t.TipoPessoa = s("TIPO_PESSOA");
            t.CpfCnpj = s("CPF_CNPJ");
            t.Telefone = s("TELEFONE");
            t.Email = s("EMAIL");
            t.Logradouro = s("LOGRADOURO");
            t.Numero = s("NUMERO1");
            t.Complemento = s("COMPLEMENTO");
            t.Cep = s("CEP");
            t.Bairro = s("BAIRRO");
            t.Cidade = s("CIDADE");
            t.UF = s("UF");
            // Bank code and check digits are trimmed because they are compared, converted to a
            // number or joined to others later, where padding would get in the way.
            t.NumBanco = rtl::Trim(s("NUMBANCO"));
            t.Agencia = s("AGENCIA");
            t.AgenciaDigito = rtl::Trim(s("AGENCIADIGITO"));
            t.CodCedente = s("CODCEDENTE");
            t.CodCedenteDigito = rtl::Trim(s("CODCEDENTEDIGITO"));
            t.NumeroConta = s("NUMERO");
            t.NumeroDigito = rtl::Trim(s("NUMERODIGITO"));
            t.AgenciaContaDigito = rtl::Trim(s("AGENCIACONTADIGITO"));
            t.NomeTitular = s("NOME_TITULAR");
            t.CpfTitular = s("CPF_CNPJ_TITULAR");
            t.LogradouroTitular = s("LOGRADOURO_TITULAR");
            t.NumeroTitular = s("NUMERO_TITULAR");
            t.ComplementoTitular = s("COMPLEMENTO_TITULAR");
            t.BairroTitular = s("BAIRRO_TITULAR");
            t.CepTitular = s("CEP_TITULAR");
            t.CidadeTitular = s("CIDADE_TITULAR");
            t.UFTitular = s("UF_TITULAR");
            t.DiasMoraMulta =
                q.FieldByName("TIPO_DATA_MORA_MULTA")->IsNull() ? 0 : q.FieldByName("TIPO_DATA_MORA_MULTA")->AsInteger();
        });
    // A payer that is no client or has no main address would leave the
    // boleto out of the file without a word: the batch stops on it instead.
    // A payer registered without a CEP (a received note gave none) is
    // refused by name: the bank's layout requires it, and zeros would be a
    // made-up one.
    if (!achou || cobranca::Digitos(t.Cep).size() != 8) {
        // The number is read again from the boleto table alone, since the joined query may have
        // returned nothing and the message still has to identify the boleto.
        std::string nn;
        ConsultarLinhas(
            "select NOSSO_NUMERO from BOLETOS_BANCARIOS where ID = :ID",
            [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); },
            [&](db::TIBSQL& q) { nn = q.Fields(0)->AsString(); }, bd);
        // Two refusals, told apart by achou: with a row, only the postal code can be at fault and
        // the payer is known by name; without one, the payer or the address is lacking.
        // "01310-100" passes, having 8 digits.
        if (achou)
            throw rtl::Exception(rtl::Format(
                "O boleto %d (nosso número %s) não pode ir para a remessa: o pagador %s não tem CEP cadastrado.",
                {id, nn, rtl::Trim(t.NomeSacado)}));
        throw rtl::Exception(rtl::Format(
            "O boleto %d (nosso número %s) não pode ir para a remessa: o pagador não é cliente ou não tem endereço "
            "principal cadastrado.",
            {id, nn}));
    }
    return t;
}

// The boleto's account and wallet as the bank's layout reads them.
boleto::TContaCobranca contaCobranca(const TTituloRemessa& t, int banco) {
    // Filled by position, in the order TContaCobranca declares its members. The CNAB size is not
    // among them: the engine's writer sets it afterwards, because it depends on the batch's
    // format.
    return {banco,        t.Agencia,    t.AgenciaDigito,    t.NumeroConta, t.NumeroDigito, t.AgenciaContaDigito,
            t.CodCedente, t.CodCedenteDigito, t.Carteira, t.Convenio,    t.Padrao};
}

// The fine as a percentage of the amount; 0 for a boleto of amount 0.
Currency percentual(Currency parte, Currency total) {
    if (total.IsZero()) return Currency();
    // Multiplying first keeps decimals that dividing first could round away. A fine of 5.00 on
    // 250.00 gives 5 * 100 / 250 = 2 per cent.
    return parte * 100 / total;
}

std::string avisoArquivoGerado(const std::string& banco, const std::string& conta, const std::string& carteira,
                               const std::string& formato, const std::string& local) {
    return rtl::Format("Arquivo de remessa gerado:\r\n\r\nBanco: %s\r\nConta: %s\r\nCarteira: %s\r\n\r\nFormato: "
                       "%s\r\nLocal: %s\r\n\r\nO arquivo de remessa deve ser enviado ao banco para processamento.",
                       {banco, conta, carteira, formato, local});
}

// Splits the instructions at their line breaks so that each writer can add them one by one; an
// empty text gives no lines.
std::vector<std::string> linhas(const std::string& texto) {
    rtl::TStringList l;
    l.SetText(texto);
    std::vector<std::string> r;
    for (int i = 0; i < l.Count(); ++i) r.push_back(l[i]);
    return r;
}

}  // namespace

// The position is the stored TIPO_REMESSA, so entries cannot be moved or removed without changing
// the meaning of saved batches. A number outside 0 to 10 gives an empty name.
std::string NomeTipoRemessa(int Tipo) {
    static const char* nomes[] = {"Registrar",          "Baixar",           "Conceder abatimento",
                                  "Cancelar abatimento", "Conceder desconto", "Cancelar desconto",
                                  "Alterar vencimento", "Protestar",        "Cancelar instrução de protesto",
                                  "Dispensar juros",    "Alterar nome/endereço do pagador"};
    return Tipo >= 0 && Tipo <= 10 ? nomes[Tipo] : "";
}

// A format outside 0 to 2 shows as a dash here and becomes CNAB size 0 in CnabDaRemessa.
std::string NomeFormatoRemessa(int Formato) {
    switch (Formato) {
        case 0: return "(automático)";
        case 1: return "CNAB240";
        case 2: return "CNAB400";
        default: return "-";
    }
}

// Translates the stored choice into the record size: 1 gives 240, 2 gives 400, and 0 lets the
// bank, the wallet's standard and the wallet decide. An unknown format gives 0, which is no layout
// size.
int CnabDaRemessa(int Banco, int Formato, int Padrao, const std::string& Carteira) {
    switch (Formato) {
        case 0: return CnabAutomatico(Banco, Padrao, Carteira);
        case 1: return 240;
        case 2: return 400;
        default: return 0;
    }
}

// Decides which of the two packages writes the file. The answer is Nenhum when the combination has
// no format at all or one that serves only for reading returns; GerarArquivoRemessa turns that
// into a refusal.
TEscritorRemessa EscritorRemessa(int Banco, int Formato, int Padrao, const std::string& Carteira) {
    const TFormatoCobranca* f =
        FormatoCobranca(Banco, CnabDaRemessa(Banco, Formato, Padrao, Carteira), Padrao, Carteira);
    if (!f || f->SoRetorno) return TEscritorRemessa::Nenhum;
    return EscritorDoPadrao(*f, Padrao) == TPacoteCobranca::Motor ? TEscritorRemessa::Motor : TEscritorRemessa::Legado;
}

// Only bank 104 is answered, and only if the legacy pack writes at least one of its two formats;
// everything else gets an empty string, which callers read as "no number from here". Both formats
// are tried because the caller passes none: format 1 stands for 240 and 2 for 400.
std::string NumeroDoBancoNoLegado(int Banco, int Padrao, const std::string& Carteira, const std::string& NossoNumero) {
    if (Banco != 104) return {};
    bool legado = false;
    for (const int formato : {1, 2}) legado = legado || EscritorRemessa(Banco, formato, Padrao, Carteira) == TEscritorRemessa::Legado;
    if (!legado) return {};
    // The units are registered before the title receives its bank code, the same order
    // GerarRemessaCobranca follows. The code goes in as three digits, "104".
    legado::RegistrarUnidadesLeg();
    legado::TLegTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo(rtl::Format("%.3d", {Banco}));
    t.NossoNumero = NossoNumero;
    return t.NossoNumeroFormatado();
}

std::string ComporNumeroDoBanco(const boleto::TContaCobranca& Conta, const std::string& NossoNumero,
                                rtl::TDateTime Documento, rtl::TDateTime Processamento, rtl::TDateTime Vencimento,
                                rtl::Currency Valor) {
    // The legacy pack is asked first, so where it numbers by its own rule that number wins and the
    // engine is not consulted. This keeps the composed number equal to the one
    // GerarRemessaCobranca compares against.
    if (std::string n = NumeroDoBancoNoLegado(Conta.Banco, Conta.Padrao, Conta.Carteira, NossoNumero); !n.empty())
        return n;
    if (Conta.Banco == 0) return {};
    // An rtl::Exception from the engine becomes an empty result, the same as for bank 0: the
    // number is simply not known. Other kinds of exception pass through to the caller.
    try {
        return boleto::NumeroDoBanco(Conta, NossoNumero, Documento, Processamento, Vencimento, Valor);
    } catch (const rtl::Exception&) {
        return {};
    }
}

// Each pair of functions below works in two steps: the general value is the default handed to the
// lookup for one account and wallet. With nothing stored under "remessa.protestar.12_17", that
// wallet follows "remessa.protestar". AntesConfirmar writes the per-wallet keys, so the spelling
// has to agree in both places.
bool ProtestarGeral() { return LerConfiguracaoBool("remessa.protestar", false, true); }
bool ProtestarPadrao(int Conta, const std::string& Carteira) {
    return LerConfiguracaoBool("remessa.protestar." + chave(Conta, Carteira), ProtestarGeral(), false);
}
// The general key begins with "boleto_bancario" while the per-wallet one begins with "remessa";
// the same holds for the write-off days further down. They cannot be derived from each other.
int DiasProtestoGeral() { return LerConfiguracaoInt("boleto_bancario.protestar.dias", 10, true); }
int DiasProtestoPadrao(int Conta, const std::string& Carteira) {
    return LerConfiguracaoInt("remessa.protestar.dias." + chave(Conta, Carteira), DiasProtestoGeral(), false);
}
bool NegativarGeral() { return LerConfiguracaoBool("remessa.negativar", false, true); }
bool NegativarPadrao(int Conta, const std::string& Carteira) {
    return LerConfiguracaoBool("remessa.negativar." + chave(Conta, Carteira), NegativarGeral(), false);
}
int DiasNegativacaoGeral() { return LerConfiguracaoInt("remessa.dias_negativacao", 10, true); }
int DiasNegativacaoPadrao(int Conta, const std::string& Carteira) {
    return LerConfiguracaoInt("remessa.dias_negativacao." + chave(Conta, Carteira), DiasNegativacaoGeral(), false);
}
// The general default is 0 days, unlike the 10 used for protest and negative listing.
int DiasBaixaGeral() { return LerConfiguracaoInt("boleto_bancario.baixar.dias", 0, true); }
int DiasBaixaPadrao(int Conta, const std::string& Carteira) {
    return LerConfiguracaoInt("remessa.baixar.dias." + chave(Conta, Carteira), DiasBaixaGeral(), false);
}

// ---- The register ----------------------------------------------------------------------

TDMRemessa::TDMRemessa(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    // The constructor describes both tables: fields first, then the update statements, then the
    // rules tied to fields. The main fields carry their source column, such as RE.ID, and have to
    // agree with the columns selected in GetSQLPrincipal.
    SetName("DMRemessa");
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const std::string& origem,
                     int tag = 0) { return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag); };
    campo("ID", TFieldType::ftInteger, 0, "ID", "RE.ID", 1)->DisplayFormat = "00000";
    campo("DATA", TFieldType::ftDate, 0, "Data", "RE.DATA");
    campo("SITUACAO", TFieldType::ftInteger, 0, "Situação", "RE.SITUACAO");
    // Shows the number with its name, for example "1-Baixar", and a dash for null. Only the
    // displayed text changes; the field still holds the integer.
    campo("TIPO_REMESSA", TFieldType::ftInteger, 0, "Tipo de ocorrência", "RE.TIPO_REMESSA")->OnGetText =
        [](db::TField& f, std::string& texto, bool) {
            texto = f.IsNull() ? "-" : f.AsString() + "-" + NomeTipoRemessa(f.AsInteger());
        };
    campo("FORMATO_ARQUIVO", TFieldType::ftInteger, 0, "Formato", "RE.FORMATO_ARQUIVO")->OnGetText =
        [](db::TField& f, std::string& texto, bool) { texto = f.IsNull() ? "-" : NomeFormatoRemessa(f.AsInteger()); };
    campo("GERAR_CNAB444", TFieldType::ftInteger, 0, "Informar chave da NFe (CNAB444)", "RE.GERAR_CNAB444");
    db::TField* conta = campo("CONTA", TFieldType::ftInteger, 0, "Conta", "RE.CONTA");
    conta->DisplayFormat = "00000";
    db::TField* carteira = campo("CARTEIRA", TFieldType::ftString, 3, "Carteira", "RE.CARTEIRA");
    campo("NUM_REMESSA", TFieldType::ftInteger, 0, "Remessa Nº", "RE.NUM_REMESSA");
    // Turning protest off sets its days to 0. Code that assigns both fields must therefore set
    // PROTESTAR first: in the other order, a stored number of days would be wiped by the flag. A
    // null flag leaves the days untouched.
    campo("PROTESTAR", TFieldType::ftInteger, 0, "Protestar", "RE.PROTESTAR")->OnChange = [this](db::TField& f) {
        if (!f.IsNull() && f.AsInteger() == 0) TabelaPrincipal.FieldByName("DIAS_PROTESTO")->SetAsInteger(0);
    };
    campo("DIAS_PROTESTO", TFieldType::ftInteger, 0, "Dias de protesto", "RE.DIAS_PROTESTO");
    campo("NEGATIVAR", TFieldType::ftInteger, 0, "Negativar", "RE.NEGATIVAR");
    campo("DIAS_NEGATIVACAO", TFieldType::ftInteger, 0, "Dias de negativação", "RE.DIAS_NEGATIVACAO");
    campo("DIAS_BAIXA", TFieldType::ftInteger, 0, "Dias para baixa", "RE.DIAS_BAIXA");
    campo("OBSERVACAO", TFieldType::ftMemo, 0, "Observação", "RE.OBSERVACAO");
    campo("DIR_ARQUIVO", TFieldType::ftString, 260, "Pasta do arquivo", "RE.DIR_ARQUIVO");
    campo("NOME_ARQUIVO", TFieldType::ftString, 260, "Nome do arquivo", "RE.NOME_ARQUIVO");
    // These three come from the joined account and bank, so they are read-only and absent from the
    // update list below. The account's validation fills them while a batch is being edited.
    campo("NUMERO", TFieldType::ftString, 10, "Nº da Conta", "CT.NUMERO")->ReadOnly = true;
    campo("NUMBANCO", TFieldType::ftFixedChar, 3, "Banco", "CT.NUMBANCO")->ReadOnly = true;
    campo("NOME_BANCO", TFieldType::ftString, 30, "Nome do banco", "BA.NOME")->ReadOnly = true;
    // Only columns of REMESSA are listed, with ID as the key. A new stored field has to be added
    // here, in the field list above and in GetSQLPrincipal.
    DefinirSQLAtualizacao(t, "REMESSA",
                          {"ID", "DATA", "SITUACAO", "TIPO_REMESSA", "FORMATO_ARQUIVO", "GERAR_CNAB444", "CONTA",
                           "CARTEIRA", "NUM_REMESSA", "PROTESTAR", "DIAS_PROTESTO", "NEGATIVAR", "DIAS_NEGATIVACAO",
                           "DIAS_BAIXA", "OBSERVACAO", "DIR_ARQUIVO", "NOME_ARQUIVO"},
                          {"ID"});
    t.GeneratorField.Generator = "GEN_REMESSA_ID";
    t.GeneratorField.Field = "ID";
    // The account's number, bank and defaults follow the account.
    conta->OnValidate = [this](db::TField& f) {
        if (f.IsNull()) return;
        // Stays false if no row comes back, which is what rejects an account that does not exist.
        // The bank is left-joined, so an account whose bank has no entry is still accepted, with
        // an empty bank name.
        bool achou = false;
        ConsultarLinhas(
            "select CT.NUMERO, CT.NUMBANCO, BA.NOME from CONTAS CT left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)\n"
            "where CT.CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                // The index follows the column order of the query: 0 is the account number, 1 the
                // bank code and 2 the bank name. They go through AtribuirCalculado because the
                // target fields are read-only.
                for (int i = 0; i < 3; ++i)
                    AtribuirCalculado(*TabelaPrincipal.FieldByName(i == 0 ? "NUMERO" : i == 1 ? "NUMBANCO" : "NOME_BANCO"),
                                      q.Fields(i)->AsVariant());
            },
            cobranca::Banco(FBancoDados));
        // Throwing from the validation refuses the value, so an unknown account does not stay in
        // the batch.
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
    };
    // Either field triggers the reload because the settings are stored under the pair; changing
    // only the wallet also changes the number and the defaults.
    for (db::TField* f : {conta, carteira}) f->OnChange = [this](db::TField&) { CarregarPadroes(); };

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "REMESSA_ID", TFieldType::ftInteger, 0, "Remessa");
    // A boleto may appear only once in a batch, and this check covers an ID typed straight into
    // the grid. AdicionarBoleto makes its own test beforehand, so that bulk adding skips repeats
    // instead of failing on them.
    AdicionarCampo(d, "BOLETO_ID", TFieldType::ftInteger, 0, "Boleto", 1)->OnValidate = [this](db::TField& f) {
        ValidarDetalheDuplicado(f);
    };
    // Display columns taken from the boleto, read-only since they belong to it. The size argument
    // depends on the type: 120 characters for text, 2 for the amount and 0 for the rest.
    for (auto [nome, tipo] : std::initializer_list<std::pair<const char*, TFieldType>>{
             {"NUMERO_DOCUMENTO", TFieldType::ftString}, {"DATA_DOCUMENTO", TFieldType::ftDate},
             {"NOSSO_NUMERO", TFieldType::ftLargeint}, {"SACADO", TFieldType::ftInteger},
             {"NOME_SACADO", TFieldType::ftString}, {"DATA_VENCIMENTO", TFieldType::ftDate},
             {"VALOR_DOCUMENTO", TFieldType::ftBCD}, {"CONTA", TFieldType::ftInteger},
             {"NUMERO_CONTA", TFieldType::ftString}, {"CARTEIRA", TFieldType::ftString},
             {"PADRAO_CARTEIRA", TFieldType::ftInteger}, {"CONVENIO", TFieldType::ftString}})
        AdicionarCampo(d, nome, tipo, tipo == TFieldType::ftString ? 120 : tipo == TFieldType::ftBCD ? 2 : 0, nome)
            ->ReadOnly = true;
    // Left joins: a boleto whose payer is no client still shows in its batch
    // (the writers refuse it by name).
    d.SelectSQL().SetText(
        "select RB.REMESSA_ID, RB.BOLETO_ID, BB.NUMERO_DOCUMENTO, BB.DATA_DOCUMENTO, BB.NOSSO_NUMERO, BB.SACADO,\n"
        "PE.NOME_RAZAOSOCIAL NOME_SACADO, BB.DATA_VENCIMENTO, BB.VALOR_DOCUMENTO, BB.CONTA, CT.NUMERO NUMERO_CONTA,\n"
        "BB.CARTEIRA, BB.PADRAO_CARTEIRA, BB.CONVENIO\n"
        "from REMESSA_BOLETOS RB\n"
        "join BOLETOS_BANCARIOS BB on (BB.ID = RB.BOLETO_ID)\n"
        "left join PESSOAS PE on (PE.CODIGO = BB.SACADO)\n"
        "left join CONTAS CT on (CT.CODIGO = BB.CONTA)\n"
        "where RB.REMESSA_ID = :REMESSA_ID\n"
        "order by RB.BOLETO_ID");
    // Only the link between batch and boleto is written; saving a batch through this table does
    // not alter the boleto.
    DefinirSQLAtualizacao(d, "REMESSA_BOLETOS", {"REMESSA_ID", "BOLETO_ID"}, {"BOLETO_ID", "REMESSA_ID"});
}

TDMRemessa::~TDMRemessa() = default;

// The account and bank are left-joined so that a batch without them is still listed. NOME_BANCO is
// an alias, which the field's origin bypasses by naming BA.NOME directly.
std::string TDMRemessa::GetSQLPrincipal() {
    return "select RE.ID, RE.DATA, RE.SITUACAO, RE.TIPO_REMESSA, RE.FORMATO_ARQUIVO, RE.GERAR_CNAB444, RE.CONTA,\n"
           "RE.CARTEIRA, RE.NUM_REMESSA, RE.PROTESTAR, RE.DIAS_PROTESTO, RE.NEGATIVAR, RE.DIAS_NEGATIVACAO,\n"
           "RE.DIAS_BAIXA, RE.OBSERVACAO, RE.DIR_ARQUIVO, RE.NOME_ARQUIVO, CT.NUMERO, CT.NUMBANCO, BA.NOME NOME_BANCO\n"
           "from REMESSA RE\n"
           "left join CONTAS CT on (CT.CODIGO = RE.CONTA)\n"
           "left join BANCOS BA on (BA.NUMBANCO = CT.NUMBANCO)";
}

void TDMRemessa::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // Read once when the module is created and true by default. While it is on,
    // ProximoNumeroRemessa gives 0 and AdicionarBoletos refuses to search until account and wallet
    // are both chosen.
    FForcarContaCarteira = LerConfiguracaoBool("remessa.forcar_conta_carteira", true, true, cobranca::Banco(FBancoDados));
}

// Starts with the general settings, as no account is known yet; CarregarPadroes replaces them once
// one is chosen. The first batch number is asked for the empty pair and is 0 when account and
// wallet are mandatory. PROTESTAR is set before its days because its change handler may zero them.
void TDMRemessa::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    auto f = [&](const char* n) -> db::TField& { return *DataSet.FieldByName(n); };
    f("SITUACAO").SetAsInteger(0);
    f("DATA").SetAsDateTime(DiaLojaPadrao(cobranca::Banco(FBancoDados)));
    f("NUM_REMESSA").SetAsInteger(ProximoNumeroRemessa(0, ""));
    f("TIPO_REMESSA").SetAsInteger(0);
    f("FORMATO_ARQUIVO").SetAsInteger(0);
    f("GERAR_CNAB444").SetAsInteger(0);
    f("PROTESTAR").SetAsInteger(ProtestarGeral() ? 1 : 0);
    f("DIAS_PROTESTO").SetAsInteger(DiasProtestoGeral());
    f("NEGATIVAR").SetAsInteger(NegativarGeral() ? 1 : 0);
    f("DIAS_NEGATIVACAO").SetAsInteger(DiasNegativacaoGeral());
    f("DIAS_BAIXA").SetAsInteger(DiasBaixaGeral());
}

// Makes the boletos in the grid follow the current batch.
void TDMRemessa::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // During a save or an insert the boletos in the table may not be stored yet, and closing it to
    // read it again would lose them.
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    db::TField* id = DataSet.FieldByName("ID");
    TabelaDetalhe.Close();
    // A null ID, as with an empty register, becomes -1, which is meant to match no batch and so
    // gives an empty grid instead of the previous one's boletos.
    TabelaDetalhe.ParamByName("REMESSA_ID")->SetAsInteger(id->IsNull() ? -1 : id->AsInteger());
    TabelaDetalhe.Open();
}

void TDMRemessa::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    // Ties the new row to its batch. boletosDoLote later finds the boletos by this column, so a
    // row without it would not reach the file.
    DataSet.FieldByName("REMESSA_ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
}

// Returns the number stored for the pair, or 1 if there is none or the text is not a plain number.
// It only reads: the counter moves in AntesConfirmar, so an abandoned batch uses up no number.
int TDMRemessa::ProximoNumeroRemessa(int Conta, const std::string& Carteira) {
    if (FForcarContaCarteira && (Conta == 0 || rtl::Trim(Carteira).empty())) return 0;
    std::string texto;
    LerConfiguracao("remessa.proximo_numero." + chave(Conta, Carteira), "1", false, texto, cobranca::Banco(FBancoDados));
    return inteiroDeTexto(texto, 1);
}

// The format last saved for the pair; text that is absent or not a number gives 0, the automatic
// choice.
int TDMRemessa::FormatoPreferencial(int Conta, const std::string& Carteira) {
    std::string texto;
    LerConfiguracao("remessa.formato_preferencial." + chave(Conta, Carteira), "0", false, texto, cobranca::Banco(FBancoDados));
    return inteiroDeTexto(texto, 0);
}

// Runs whenever the account or the wallet changes, also on an existing batch, and replaces values
// the user may already have typed in the fields below. An empty account counts as 0, whose own key
// may hold values.
void TDMRemessa::CarregarPadroes() {
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const int conta = f("CONTA").IsNull() ? 0 : f("CONTA").AsInteger();
    const std::string carteira = f("CARTEIRA").AsString();
    // Only a new batch is renumbered; one that was saved before keeps the number it went to the
    // bank with.
    if (TabelaPrincipal.State() == db::TDataSetState::dsInsert)
        f("NUM_REMESSA").SetAsInteger(ProximoNumeroRemessa(conta, carteira));
    f("FORMATO_ARQUIVO").SetAsInteger(FormatoPreferencial(conta, carteira));
    // The flag goes before the days: if protest is off, its change handler sets the days to 0 and
    // the next line then puts the wallet's own value in place.
    f("PROTESTAR").SetAsInteger(ProtestarPadrao(conta, carteira) ? 1 : 0);
    f("DIAS_PROTESTO").SetAsInteger(DiasProtestoPadrao(conta, carteira));
    f("NEGATIVAR").SetAsInteger(NegativarPadrao(conta, carteira) ? 1 : 0);
    f("DIAS_NEGATIVACAO").SetAsInteger(DiasNegativacaoPadrao(conta, carteira));
    f("DIAS_BAIXA").SetAsInteger(DiasBaixaPadrao(conta, carteira));
}

// Does nothing outside editing, so the search cannot alter a batch that is only being viewed.
void TDMRemessa::PesquisarConta() {
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    // The account module has no owner, so the unique_ptr releases it through ui::Free on every way
    // out, including an exception raised during the selection.
    std::unique_ptr<TDMContas, void (*)(TDMContas*)> contas(
        ui::New<TDMContas>(nullptr, cobranca::Banco(FBancoDados), 1), [](TDMContas* c) { ui::Free(c); });
    int codigo = -1;
    std::string numero;
    // The starting value of -1 and the test for a positive code keep a cancelled selection from
    // touching the field. Assigning the code runs the account's validation and loads its defaults.
    if (contas->SelecionarConta(codigo, numero) && codigo > 0)
        TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(codigo);
}

// Each assignment loads defaults again. The wallet comes last, so the number and settings that
// remain are those of the complete pair.
void TDMRemessa::NovaRemessa(int Conta, const std::string& Carteira) {
    Novo();
    TabelaPrincipal.FieldByName("CONTA")->SetAsInteger(Conta);
    TabelaPrincipal.FieldByName("CARTEIRA")->SetAsString(Carteira);
}

// Adds one boleto and says whether it did; false means that it was already in the batch. The row
// is shown from the boleto's own data but only the link will be stored.
bool TDMRemessa::AdicionarBoleto(int BoletoID) {
    // With no batch loaded, the table is opened on batch -1, which gives an empty set to append
    // to.
    if (!TabelaDetalhe.Active()) {
        TabelaDetalhe.ParamByName("REMESSA_ID")->SetAsInteger(-1);
        TabelaDetalhe.Open();
    }
    if (ExisteChaveDetalhe(std::to_string(BoletoID))) return false;
    TabelaDetalhe.Append();
    TabelaDetalhe.FieldByName("BOLETO_ID")->SetAsInteger(BoletoID);
    db::ConsultarCacheada(
        *cobranca::Banco(FBancoDados),
        "select BB.NUMERO_DOCUMENTO, BB.DATA_DOCUMENTO, BB.NOSSO_NUMERO, BB.SACADO, PE.NOME_RAZAOSOCIAL,\n"
        "BB.DATA_VENCIMENTO, BB.VALOR_DOCUMENTO, BB.CONTA, CT.NUMERO, BB.CARTEIRA, BB.PADRAO_CARTEIRA, BB.CONVENIO\n"
        "from BOLETOS_BANCARIOS BB left join PESSOAS PE on (PE.CODIGO = BB.SACADO)\n"
        "left join CONTAS CT on (CT.CODIGO = BB.CONTA) where BB.ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(BoletoID); },
        [&](db::TIBSQL& q) {
            // The names follow the column order of the query above, one to one: column 3 goes to
            // SACADO and column 4 to NOME_SACADO. A column added to one list has to be added at
            // the same place in the other, and the loop's 12 adjusted.
            static const char* campos[] = {"NUMERO_DOCUMENTO", "DATA_DOCUMENTO", "NOSSO_NUMERO", "SACADO",
                                           "NOME_SACADO",      "DATA_VENCIMENTO", "VALOR_DOCUMENTO", "CONTA",
                                           "NUMERO_CONTA",     "CARTEIRA",       "PADRAO_CARTEIRA", "CONVENIO"};
            for (int i = 0; i < 12; ++i) AtribuirCalculado(*TabelaDetalhe.FieldByName(campos[i]), q.Fields(i)->AsVariant());
        });
    TabelaDetalhe.Post();
    return true;
}

// Builds a query from the filters that were filled in, runs it and adds each boleto found. Returns
// how many were really added, so boletos already in the batch do not count. A new batch is started
// if the register is closed.
int TDMRemessa::AdicionarBoletos(const TFiltroBoletosRemessa& Filtro) {
    if (!TabelaPrincipal.Active()) Novo();
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const int conta = f("CONTA").IsNull() ? 0 : f("CONTA").AsInteger();
    const std::string carteira = rtl::Trim(f("CARTEIRA").AsString());
    if (FForcarContaCarteira && (conta == 0 || carteira.empty()))
        throw rtl::Exception("Selecione conta e carteira antes de adicionar boletos");
    const int tipo = f("TIPO_REMESSA").AsInteger();
    // A boleto without a document number passes the document condition whatever was typed. The
    // inner joins leave out boletos whose payer or account has no record.
    std::string sql =
        "select BB.ID from BOLETOS_BANCARIOS BB\n"
        "join PESSOAS PE on (PE.CODIGO = BB.SACADO)\n"
        "join CONTAS CT on (CT.CODIGO = BB.CONTA)\n"
        "where (BB.NUMERO_DOCUMENTO is null or BB.NUMERO_DOCUMENTO like :DOCUMENTO)";
    // A condition is added only when its filter has a value, and the parameters further down are
    // set under the very same tests. The two lists have to change together, because a parameter
    // exists only if its condition was added.
    if (conta != 0) sql += "\nand BB.CONTA = :CONTA";
    if (!carteira.empty()) sql += "\nand BB.CARTEIRA = :CARTEIRA";
    if (Filtro.EmissaoDe > 0) sql += "\nand BB.DATA_PROCESSAMENTO >= :EMISSAO_DE";
    if (Filtro.EmissaoAte > 0) sql += "\nand BB.DATA_PROCESSAMENTO <= :EMISSAO_ATE";
    if (Filtro.VencimentoDe > 0) sql += "\nand BB.DATA_VENCIMENTO >= :VENCTO_DE";
    if (Filtro.VencimentoAte > 0) sql += "\nand BB.DATA_VENCIMENTO <= :VENCTO_ATE";
    // Looks for a receivable of the boleto that has a receipt above zero and nothing left due.
    // With both ends of the period given, they apply to the same receipt, since both conditions
    // sit inside one exists.
    if (Filtro.BaixaDe > 0 || Filtro.BaixaAte > 0) {
        sql += "\nand exists(select 1 from BOLETOS_RECEBER BR join RECEBER RC on (RC.NUMDOC = BR.RECEBER_NUMDOC)\n"
               "join RECEBIMENTOS RM on (RM.NUMDOC = RC.NUMDOC) where BR.BOLETOS_BANCARIOS_ID = BB.ID\n"
               "and coalesce(RM.FORMA_PAGAMENTO, 0) <> 6 and RM.VALORREC > 0 and RC.VALOR_DEVIDO = 0";
        if (Filtro.BaixaDe > 0) sql += " and RM.DATAREC >= :BAIXA_DE";
        if (Filtro.BaixaAte > 0) sql += " and RM.DATAREC <= :BAIXA_ATE";
        sql += ")";
    }
    // Works like the block above, but on the date of the receivable's own situation, and only for
    // receivables in situation 4.
    if (Filtro.PerdaDe > 0 || Filtro.PerdaAte > 0) {
        sql += "\nand exists(select 1 from BOLETOS_RECEBER BR join RECEBER RC on (RC.NUMDOC = BR.RECEBER_NUMDOC)\n"
               "where BR.BOLETOS_BANCARIOS_ID = BB.ID and RC.SITUACAO = 4";
        if (Filtro.PerdaDe > 0) sql += " and RC.DATA_SITUACAO >= :PERDA_DE";
        if (Filtro.PerdaAte > 0) sql += " and RC.DATA_SITUACAO <= :PERDA_ATE";
        sql += ")";
    }
    if (Filtro.Sacado != 0) sql += "\nand BB.SACADO = :SACADO";
    if (Filtro.NossoNumeroDe != 0) sql += "\nand BB.NOSSO_NUMERO >= :NN_DE";
    if (Filtro.NossoNumeroAte != 0) sql += "\nand BB.NOSSO_NUMERO <= :NN_ATE";
    // Leaves out boletos that went in another batch of the same type; a registered boleto can thus
    // still enter a write-off batch. The current batch is exempt from the test, and its own
    // boletos are skipped later by AdicionarBoleto.
    if (!Filtro.IncluirJaEnviados)
        sql += "\nand not exists(select 1 from REMESSA_BOLETOS RB join REMESSA R on (R.ID = RB.REMESSA_ID)\n"
               "where RB.BOLETO_ID = BB.ID and R.ID <> :REMESSA_ATUAL and R.TIPO_REMESSA = :TIPO_REMESSA)";
    // The type limits the boletos by situation: registering takes only those in situation 0, and a
    // write-off any except 4 and 5. For the other types the condition 1 = 0 matches nothing, so
    // the bulk search ends with the warning that there is nothing to add.
    if (tipo == 0) sql += "\nand BB.SITUACAO = 0";
    else if (tipo == 1) sql += "\nand BB.SITUACAO not in (4, 5)";
    else sql += "\nand 1 = 0";
    sql += "\norder by BB.ID";
    std::string documento = Filtro.Documento;
    // Fewer than 11 characters means a prefix: "123" searches "123%", and an empty filter becomes
    // "%", which accepts any number. From 11 characters on, the text is used as it was typed.
    if (rtl::Length(documento) < 11) documento += "%";
    // The IDs are collected first and added only after the query has ended, because
    // AdicionarBoleto runs a query of its own for each one.
    std::vector<int> ids;
    ConsultarLinhas(
        sql,
        [&](db::TIBSQL& q) {
            q.ParamByName("DOCUMENTO")->SetAsString(documento);
            if (conta != 0) q.ParamByName("CONTA")->SetAsInteger(conta);
            if (!carteira.empty()) q.ParamByName("CARTEIRA")->SetAsString(carteira);
            if (Filtro.EmissaoDe > 0) q.ParamByName("EMISSAO_DE")->SetAsDate(Filtro.EmissaoDe);
            if (Filtro.EmissaoAte > 0) q.ParamByName("EMISSAO_ATE")->SetAsDate(Filtro.EmissaoAte);
            if (Filtro.VencimentoDe > 0) q.ParamByName("VENCTO_DE")->SetAsDate(Filtro.VencimentoDe);
            if (Filtro.VencimentoAte > 0) q.ParamByName("VENCTO_ATE")->SetAsDate(Filtro.VencimentoAte);
            if (Filtro.BaixaDe > 0) q.ParamByName("BAIXA_DE")->SetAsDate(Filtro.BaixaDe);
            if (Filtro.BaixaAte > 0) q.ParamByName("BAIXA_ATE")->SetAsDate(Filtro.BaixaAte);
            if (Filtro.PerdaDe > 0) q.ParamByName("PERDA_DE")->SetAsDate(Filtro.PerdaDe);
            if (Filtro.PerdaAte > 0) q.ParamByName("PERDA_ATE")->SetAsDate(Filtro.PerdaAte);
            if (Filtro.Sacado != 0) q.ParamByName("SACADO")->SetAsInteger(Filtro.Sacado);
            if (Filtro.NossoNumeroDe != 0) q.ParamByName("NN_DE")->SetAsInteger(Filtro.NossoNumeroDe);
            if (Filtro.NossoNumeroAte != 0) q.ParamByName("NN_ATE")->SetAsInteger(Filtro.NossoNumeroAte);
            if (!Filtro.IncluirJaEnviados) {
                // An unsaved batch without an ID uses -1, so that no stored batch is taken for the
                // current one.
                q.ParamByName("REMESSA_ATUAL")->SetAsInteger(f("ID").IsNull() ? -1 : f("ID").AsInteger());
                q.ParamByName("TIPO_REMESSA")->SetAsInteger(tipo);
            }
        },
        [&](db::TIBSQL& q) { ids.push_back(q.Fields(0)->AsInteger()); }, cobranca::Banco(FBancoDados));
    // Repeats return false and are not counted. The warning therefore also appears when the search
    // found boletos but all of them were already in the batch.
    int adicionados = 0;
    for (int id : ids)
        if (AdicionarBoleto(id)) ++adicionados;
    if (adicionados == 0) ui::MessageDlg("Nenhum título a adicionar", ui::mtWarning, ui::mbOK);
    return adicionados;
}

void TDMRemessa::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const int conta = f("CONTA").IsNull() ? 0 : f("CONTA").AsInteger();
    const std::string carteira = f("CARTEIRA").AsString();
    const int numero = f("NUM_REMESSA").AsInteger();
    bool existe = false;
    // The number must be unique per account and wallet. The batch's own ID is excluded, otherwise
    // saving an existing batch again would clash with itself.
    ConsultarLinhas(
        "select 1 from REMESSA where CONTA = :CONTA and CARTEIRA = :CARTEIRA and NUM_REMESSA = :NUM and ID <> :ID",
        [&](db::TIBSQL& q) {
            q.ParamByName("CONTA")->SetAsInteger(conta);
            q.ParamByName("CARTEIRA")->SetAsString(carteira);
            q.ParamByName("NUM")->SetAsInteger(numero);
            q.ParamByName("ID")->SetAsInteger(f("ID").IsNull() ? -1 : f("ID").AsInteger());
        },
        [&](db::TIBSQL&) { existe = true; }, cobranca::Banco(FBancoDados));
    if (existe) {
        // The field is focused before the exception ends the save, so the user lands on the number
        // that has to change.
        FocarCampoNaTela(f("NUM_REMESSA"));
        throw rtl::Exception(rtl::Format(
            "Número da remessa já cadastrado para esta conta e carteira.\r\n\r\nConta: %s - %s\r\nCarteira: "
            "%s\r\n\r\nNúmero da remessa: %d",
            {f("NUMERO").AsString(), f("NOME_BANCO").AsString(), carteira, numero}));
    }
    // Noted here because the insert state may be gone by the time AntesConfirmar needs it. The
    // update status covers a row that has been posted but still counts as inserted.
    FNovaNaGravacao = TabelaPrincipal.State() == db::TDataSetState::dsInsert ||
                      TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted;
}

// The batch's file is written before the batch commits, and the wallet's
// keys (the next number among them) on the batch's own transaction: a file
// that cannot be written leaves nothing saved (batch, boletos, numbers), the
// batch stays in edit, and saving again retries.
void TDMRemessa::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const int conta = f("CONTA").IsNull() ? 0 : f("CONTA").AsInteger();
    const std::string k = chave(conta, f("CARTEIRA").AsString());
    // Only a new batch moves the counter and sets the wallet's defaults: saving number 41 stores
    // 42 as the next. Saving an old batch again must not set the counter back to a number already
    // used.
    if (FNovaNaGravacao) {
        GravarConfiguracaoNaTransacao(TRLocal, "remessa.proximo_numero." + k, TipoConfigInteiro,
                                      rtl::Variant(f("NUM_REMESSA").AsInteger() + 1));
        GravarConfiguracaoNaTransacao(TRLocal, "remessa.protestar." + k, TipoConfigBooleano,
                                      rtl::Variant(f("PROTESTAR").AsInteger()));
        GravarConfiguracaoNaTransacao(TRLocal, "remessa.protestar.dias." + k, TipoConfigInteiro,
                                      rtl::Variant(f("DIAS_PROTESTO").AsInteger()), true, rtl::Variant(0));
        GravarConfiguracaoNaTransacao(TRLocal, "remessa.baixar.dias." + k, TipoConfigInteiro,
                                      rtl::Variant(f("DIAS_BAIXA").AsInteger()), true, rtl::Variant(0));
        GravarConfiguracaoNaTransacao(TRLocal, "remessa.negativar." + k, TipoConfigBooleano,
                                      rtl::Variant(f("NEGATIVAR").AsInteger()));
        GravarConfiguracaoNaTransacao(TRLocal, "remessa.dias_negativacao." + k, TipoConfigInteiro,
                                      rtl::Variant(f("DIAS_NEGATIVACAO").AsInteger()));
    }
    // Outside the condition above, so a format changed on an existing batch also becomes the
    // wallet's preference.
    GravarConfiguracaoNaTransacao(TRLocal, "remessa.formato_preferencial." + k, TipoConfigInteiro,
                                  rtl::Variant(f("FORMATO_ARQUIVO").AsInteger()), true, rtl::Variant(0));
    // Drops a notice that an earlier failed attempt may have left. The flag is raised before the
    // file is written because informarArquivoGerado and AtualizarDirNomeArquivoRemessa both act on
    // it; every way out below lowers it again.
    FAvisoArquivo.clear();
    FNaGravacao = true;
    try {
        GerarArquivoRemessa(Parametros().GetDiretorioRemessa(), NomeArquivoRemessa());
        FNaGravacao = false;
    } catch (const rtl::EAbort&) {
        // An EAbort carries no message for the user, so it goes on unchanged and is not wrapped in
        // the text below.
        FNaGravacao = false;
        throw;
    } catch (const std::exception& e) {
        // The notice is cleared so that AposGravar cannot announce a file for a batch that was not
        // saved. Throwing again is what stops the confirmation.
        FNaGravacao = false;
        FAvisoArquivo.clear();
        std::string texto = std::string("A remessa não foi gravada: o arquivo de remessa não pôde ser gerado.\r\n\r\n") +
                            e.what();
        // The advice about the folder depends on the opening words of the message, accents
        // included; if the text raised for an invalid folder changes, this test has to change too.
        if (std::string_view(e.what()).starts_with("Diretório inválido"))
            texto += "\r\n\r\nEscolha um diretório de remessa em que se possa gravar e grave novamente.";
        throw rtl::Exception(texto);
    }
}

void TDMRemessa::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    // The file is told once the batch that it carries is saved.
    std::string aviso;
    // Swapping empties the member before the dialog opens, so the notice is shown once and a later
    // save without a file stays silent.
    aviso.swap(FAvisoArquivo);
    if (!aviso.empty()) ui::MessageDlg(aviso, ui::mtInformation, ui::mbOK);
}

// During a save the text is only held, since the batch could still fail to commit; AposGravar
// shows it. Outside a save it is shown at once.
void TDMRemessa::informarArquivoGerado(const std::string& Aviso) {
    if (FNaGravacao)
        FAvisoArquivo = Aviso;
    else
        ui::MessageDlg(Aviso, ui::mtInformation, ui::mbOK);
}

// Joins the batch's date and its ID, which is padded to four digits: ID 12 gives "0012" between
// the date and ".REM", and 12345 keeps its five. The ID keeps batches of the same day apart.
std::string TDMRemessa::NomeArquivoRemessa() {
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    return rtl::FormatDateTime("yyyymmdd", TabelaPrincipal.FieldByName("DATA")->AsDateTime()) + "." +
           rtl::Format("%4.4d", {id}) + ".REM";
}

// Returns the boleto IDs in ascending order, so back() in GerarArquivoRemessa is the highest one.
// An empty list means a batch without boletos.
std::vector<int> TDMRemessa::boletosDoLote() {
    // On the batch's transaction: inside a save its rows are not committed yet.
    std::vector<int> ids;
    // The writers can also be called outside a save, when the transaction may not be running yet.
    TRLocal.EnsureStarted();
    db::TIBSQL q(TRLocal.DefaultDatabase(), &TRLocal);
    q.SQL().SetText("select BOLETO_ID from REMESSA_BOLETOS where REMESSA_ID = :ID order by BOLETO_ID");
    q.ParamByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    for (q.ExecQuery(); !q.Eof(); q.Next()) ids.push_back(q.Fields(0)->AsInteger());
    return ids;
}

// One file has one layout, chosen by the wallet's standard, so a batch that mixes standards is
// refused before anything is written. Both writers call this ahead of their loops.
void TDMRemessa::conferirPadroes(const std::vector<int>& boletos) {
    std::string lista;
    // Gives a text such as "5,8,13". It goes into the SQL directly, which is possible because the
    // values are integers read from the database.
    for (int id : boletos) lista += (lista.empty() ? "" : ",") + std::to_string(id);
    int distintos = 0;
    // An empty list would produce "in ()", which is not valid SQL.
    if (!lista.empty())
        ConsultarLinhas(
            "select count(distinct PADRAO_CARTEIRA) from BOLETOS_BANCARIOS where ID in (" + lista + ")",
            [](db::TIBSQL&) {}, [&](db::TIBSQL& q) { distintos = q.Fields(0)->AsInteger(); }, cobranca::Banco(FBancoDados));
    if (distintos > 1)
        throw rtl::Exception(
            "Remessa contém boletos com diferentes padrões de carteira.\r\nRemova os boletos com padrão de carteira "
            "diferentes");
}

// Chooses the writer and runs it. A batch without boletos returns quietly, so it can be saved with
// no file.
void TDMRemessa::GerarArquivoRemessa(const std::string& Pasta, const std::string& Nome) {
    const std::vector<int> boletos = boletosDoLote();
    if (boletos.empty()) return;
    int contaBoleto = 0, padraoBoleto = 0;
    std::string carteiraBoleto;
    // The last boleto speaks for the whole batch: its account, standard and wallet decide the
    // writer. The account is taken from the boleto, not from the batch, whose own may be empty
    // when they are not mandatory.
    ConsultarLinhas(
        "select CONTA, coalesce(PADRAO_CARTEIRA, 0), CARTEIRA from BOLETOS_BANCARIOS where ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(boletos.back()); },
        [&](db::TIBSQL& q) {
            contaBoleto = q.Fields(0)->AsInteger();
            padraoBoleto = q.Fields(1)->AsInteger();
            carteiraBoleto = q.Fields(2)->AsString();
        },
        cobranca::Banco(FBancoDados));
    std::string numBanco;
    bool achou = false;
    ConsultarLinhas(
        "select NUMBANCO from CONTAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(contaBoleto); },
        [&](db::TIBSQL& q) {
            achou = true;
            numBanco = q.Fields(0)->IsNull() ? std::string() : rtl::Trim(q.Fields(0)->AsString());
        },
        cobranca::Banco(FBancoDados));
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Conta", std::to_string(contaBoleto)}));
    // An empty or non-numeric bank code becomes 0 and is looked up as such, instead of failing in
    // the conversion.
    const int bancoNum = inteiroDeTexto(numBanco, 0);
    const int formato = TabelaPrincipal.FieldByName("FORMATO_ARQUIVO")->AsInteger();
    std::string pasta = Pasta;
    // Either kind of slash counts as a separator; an empty folder stays empty, leaving the bare
    // file name.
    if (!pasta.empty() && pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
    // The two writers take their target differently: the legacy one receives the full path, while
    // the engine's works out folder and name from the batch itself, the parameters and the bank's
    // layout.
    switch (EscritorRemessa(bancoNum, formato, padraoBoleto, carteiraBoleto)) {
        case TEscritorRemessa::Motor: GerarRemessaBoleto(); break;
        case TEscritorRemessa::Legado: GerarRemessaCobranca(pasta + Nome); break;
        case TEscritorRemessa::Nenhum:
            throw rtl::Exception(rtl::Format("Remessa no formato %s não disponível para o banco %s (bancos com "
                                             "cobrança: %s).",
                                             {NomeFormatoRemessa(formato), BancoComNome(bancoNum, padraoBoleto, carteiraBoleto),
                                              BancosDeCobrancaTexto()}));
    }
}

// Records where the file went. A failed update is logged and not raised, because the file already
// exists by then.
void TDMRemessa::AtualizarDirNomeArquivoRemessa(int ID, const std::string& Pasta, const std::string& Nome) {
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    if (FNaGravacao) {
        // Inside a save the batch's row is not committed yet: on its transaction.
        try {
            db::TIBSQL q(TRLocal.DefaultDatabase(), &TRLocal);
            q.SQL().SetText("update REMESSA set DIR_ARQUIVO = :DIR, NOME_ARQUIVO = :NOME where ID = :ID");
            q.ParamByName("DIR")->SetAsString(Pasta);
            q.ParamByName("NOME")->SetAsString(Nome);
            q.ParamByName("ID")->SetAsInteger(ID);
            q.ExecQuery();
        } catch (const std::exception& e) {
            quarv::GravarLog(rtl::Format("[%s] %s [%d]: %s", {"E", "AtualizarDirNomeArquivoRemessa", ID, e.what()}));
        }
        return;
    }
    // Outside a save the update runs in a short transaction of its own, committed at once.
    try {
        auto tr = NovaTransacao(bd);
        db::TTransactionGuard guarda(*tr);
        db::TIBSQL q(bd, tr.get());
        q.SQL().SetText("update REMESSA set DIR_ARQUIVO = :DIR, NOME_ARQUIVO = :NOME where ID = :ID");
        q.ParamByName("DIR")->SetAsString(Pasta);
        q.ParamByName("NOME")->SetAsString(Nome);
        q.ParamByName("ID")->SetAsInteger(ID);
        q.ExecQuery();
        guarda.Commit();
    } catch (const std::exception& e) {
        quarv::GravarLog(rtl::Format("[%s] %s [%d]: %s", {"E", "AtualizarDirNomeArquivoRemessa", ID, e.what()}));
    }
}

// ---- The engine's writer ---------------------------------------------------------------------

void TDMRemessa::GerarRemessaBoleto() {
    using namespace boleto;
    // Writes the file with the engine, one title per boleto. The loop rewrites the same account
    // and beneficiary on b for each boleto, while the titles accumulate; layout, folder and name
    // are settled after it, and only then is the file written.
    RegistrarLayoutsBoleto();
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    const std::vector<int> boletos = boletosDoLote();
    conferirPadroes(boletos);
    // The file is dated, and timed, on the shop's clock.
    const TRelogioBoleto relogio(AgoraLoja(bd));
    TREZoBoleto b;
    b.NomeArqRemessa.clear();
    b.DataArquivo = f("DATA").AsDateTime();
    b.NumeroArquivo = f("NUM_REMESSA").AsInteger();
    b.RemoveAcentosArqRemessa = LerConfiguracaoBool("remessa.remover_acentos", true, true, bd);
    const int contaLote = f("CONTA").AsInteger();
    const std::string carteiraLote = rtl::Trim(f("CARTEIRA").AsString());
    const int tipo = f("TIPO_REMESSA").AsInteger();
    const bool cnab444 = f("GERAR_CNAB444").AsInteger() != 0;
    // Translates TIPO_REMESSA into the engine's occurrence by position: type 2 becomes 3, type 7
    // becomes 9 and type 10 becomes 14. The numbers are not consecutive, so the type cannot be
    // passed on directly.
    static const TREZoTipoOcorrencia ocorrencias[] = {0, 1, 3, 4, 5, 6, 7, 9, 12, 13, 14};
    std::string ultimaCarteira;
    const int formato = f("FORMATO_ARQUIVO").AsInteger();
    int cnab = 0;
    for (int id : boletos) {
        const TTituloRemessa r = lerTitulo(bd, id);
        const int numBanco = inteiroDeTexto(r.NumBanco, 0);
        // Worked out per boleto, since the automatic format depends on bank, standard and wallet.
        // The value of the last one becomes the layout of the file.
        cnab = CnabDaRemessa(numBanco, formato, r.Padrao, r.Carteira);
        TContaCobranca conta = contaCobranca(r, numBanco);
        conta.Cnab = cnab;
        // Any bank the banks' list gives the engine is written by its
        // layout (a variant by its own), whether or not the legacy pack has
        // a unit.
        if (!PrepararConta(b, conta))
            throw rtl::Exception(rtl::Format(
                "Não há suporte para geração de remessa para o banco %s. Verifique o código do banco ou contate o "
                "suporte",
                {r.NumBanco}));
        TREZoCedente& c = b.Cedente;
        const TBeneficiario ben = beneficiario(r);
        c.Nome = ben.Nome;
        c.Logradouro = ben.Logradouro;
        c.NumeroRes = ben.Numero;
        c.Complemento = ben.Complemento;
        c.Bairro = ben.Bairro;
        c.Cidade = ben.Cidade;
        c.UF = ben.UF;
        c.CEP = ben.CEP;
        // Fourteen characters mean a company and any other length a person. The count includes
        // letters, as the document was not reduced to digits.
        c.SetTipoInscricao(ben.Documento.size() == 14 ? pJuridica : pFisica);
        c.SetCNPJCPF(ben.Documento);
        // The file names the company by what the bank gave it: without it
        // the header would carry zeros the bank refuses.
        if (const std::string falta = IdentificadorFaltando(b); !falta.empty())
            throw rtl::Exception(rtl::Format("%s não informado na carteira %s (conta %s, agência %s do banco %3.3d - "
                                             "%s)",
                                             {falta, r.Carteira, cobranca::Juntar({r.NumeroConta, r.NumeroDigito}, "-"),
                                              r.Agencia, b.Banco.Numero(), b.Banco.Nome()}));

        TREZoTitulo* t = nullptr;
        try {
            t = &b.AdicionarTitulo();
        } catch (const std::exception& e) {
            ui::MessageDlg("Erro ao incluir o título " + r.NossoNumero + " na remessa.\r\nMensagem: " + e.what(),
                           ui::mtError, ui::mbOK);
            return;
        }
        TREZoSacado& s = t->Sacado();
        // When the account holder is the beneficiary, the company that issued the boleto goes in
        // as guarantor, so it still appears in the file. Otherwise the company is already the
        // beneficiary and no guarantor is named.
        if (ben.Titular) {
            TParametros& p = Parametros();
            const std::string doc = cobranca::LetrasEDigitos(p.GetCNPJCPF());
            s.SacadoAvalista().Pessoa = doc.size() == 11 ? pFisica : pJuridica;
            s.SacadoAvalista().NomeAvalista = p.GetNomeBeneficiario();
            s.SacadoAvalista().CNPJCPF = doc;
            s.SacadoAvalista().Logradouro = p.GetLogradouro();
            s.SacadoAvalista().Numero = p.GetNumero();
            s.SacadoAvalista().Complemento = p.GetComplemento();
            s.SacadoAvalista().Bairro = p.GetBairro();
            s.SacadoAvalista().Cidade = p.GetCidade();
            s.SacadoAvalista().UF = p.GetUF();
            s.SacadoAvalista().CEP = cobranca::Digitos(p.GetCEP());
        } else {
            s.SacadoAvalista().Pessoa = pNenhum;
        }
        t->LocalPagamento = r.LocalPagamento;
        t->SetVencimento(r.Vencimento);
        t->DataDocumento = r.DataDocumento;
        t->NumeroDocumento = semAsterisco(r.NumeroDocumento);
        t->SeuNumero = t->NumeroDocumento;
        t->EspecieDoc = r.Especie;
        // The engine is given 0 for accepted and 1 for not; anything but "S", an empty value
        // included, counts as not accepted.
        t->Aceite = r.Aceite == "S" ? 0 : 1;
        t->DataProcessamento = r.Processamento;
        t->ResponsavelEmissao = 0;
        // Has to come before the comparison below, as MontarCampoNossoNumero composes its result
        // from the title prepared here.
        PrepararTitulo(*t, conta, r.NossoNumero);
        t->SetValorDocumento(r.Valor);
        // The file registers the number the client's boleto carries, or none.
        if (!r.NumeroDoBanco.empty() && b.Banco.MontarCampoNossoNumero(*t) != r.NumeroDoBanco)
            throw rtl::Exception(rtl::Format("O nosso número %s da remessa não é o %s do boleto impresso (boleto %d, "
                                             "banco %3.3d - %s)",
                                             {b.Banco.MontarCampoNossoNumero(*t), r.NumeroDoBanco, r.ID,
                                              b.Banco.Numero(), b.Banco.Nome()}));
        s.Pessoa = r.TipoPessoa == "J" ? pJuridica : pFisica;
        s.NomeSacado = r.NomeSacado;
        s.CNPJCPF = cobranca::LetrasEDigitos(r.CpfCnpj);
        s.Logradouro = r.Logradouro;
        s.Numero = r.Numero;
        s.Complemento = r.Complemento;
        s.Bairro = r.Bairro;
        s.Cidade = r.Cidade;
        s.UF = r.UF;
        s.CEP = cobranca::Digitos(r.Cep);
        s.Fone = r.Telefone;
        // The register may hold several addresses in one text; only the first goes to the bank, or
        // none if the list is empty.
        const std::vector<std::string> emails = net::SepararEnderecos(r.Email);
        s.Email = emails.empty() ? std::string() : emails.front();
        // With DiasMoraMulta at 1, charges begin the day after the due date. Interest and fine
        // share this date.
        const rtl::TDateTime dataMora = r.Vencimento + r.DiasMoraMulta;
        // The amount is daily interest in money, not a rate, and is passed on as it is.
        if (r.Mora > Currency()) {
            t->SetCodigoMora("1");
            t->CodigoMoraJuros = 0;
            t->ValorMoraJuros = r.Mora;
            t->DataMoraJuros = dataMora;
        } else {
            // No interest: "0" where the bank's codes take it, else the
            // FEBRABAN exemption "3" (Banco do Brasil, Santander, Bradesco,
            // Caixa), which a title without interest was refused for; a
            // bank whose codes hold neither (Banco do Nordeste's layout
            // writes no code, only the amount) is given none.
            const std::string& aceitos = b.Banco.CodigosMoraAceitos();
            if (aceitos.find('0') != std::string::npos)
                t->SetCodigoMora("0");
            else if (aceitos.find('3') != std::string::npos)
                t->SetCodigoMora("3");
            t->CodigoMoraJuros = 2;
        }
        t->ValorDesconto = r.Desconto;
        // Type and date are filled only for a real discount; without one the title keeps its
        // initial values and an amount of 0.
        if (r.Desconto > Currency()) {
            t->TipoDesconto = 1;
            t->DataDesconto = r.DataDesconto;
        }
        t->ValorAbatimento = r.Abatimento;
        // The boleto stores the fine as an amount, so it is converted to a percentage here. The
        // date accompanies it only if the result is above zero.
        t->PercentualMulta = percentual(r.Multa, r.Valor);
        if (t->PercentualMulta > 0) t->DataMulta = dataMora;
        // The flag alone is not enough: at least one day is needed too. With 10 days the date is
        // the due date plus 10, and a date of 0 says that there is no protest. The negative
        // listing below follows the same rule.
        const bool protestar = f("PROTESTAR").AsInteger() != 0 && f("DIAS_PROTESTO").AsInteger() >= 1;
        t->SetDataProtesto(protestar ? r.Vencimento + f("DIAS_PROTESTO").AsInteger() : 0);
        const bool negativar = f("NEGATIVAR").AsInteger() != 0 && f("DIAS_NEGATIVACAO").AsInteger() >= 1;
        t->SetDataNegativacao(negativar ? r.Vencimento + f("DIAS_NEGATIVACAO").AsInteger() : 0);
        const int diasBaixa = f("DIAS_BAIXA").AsInteger();
        // Zero days make the write-off date equal to the due date, except for the bank handled
        // next.
        t->DataBaixa = r.Vencimento + diasBaixa;
        // For this bank the days also limit how long the boleto can be paid. With 30 days both
        // dates are the due date plus 30; with 0 the write-off date is removed and the limit moves
        // out by a setting of the batch's account and wallet, 999 days unless changed.
        if (numBanco == 1) {
            t->DataLimitePagamento = t->DataBaixa;
            if (diasBaixa == 0) {
                t->DataLimitePagamento +=
                    LerConfiguracaoInt("carteiras_bancarias_" + std::to_string(contaLote) + "_" + carteiraLote +
                                           "_dias_baixa_maximo",
                                       999, true, bd);
                t->DataBaixa = 0;
            }
        }
        for (const auto& l : linhas(r.Instrucoes)) t->Mensagem().Add(l);
        // The instructions go out as message lines only, so the two coded ones are emptied.
        t->Instrucao1.clear();
        t->Instrucao2.clear();
        // A type outside the table is sent as a registration, and the test also keeps the index
        // within the array.
        t->OcorrenciaOriginal.Tipo = tipo >= 0 && tipo <= 10 ? ocorrencias[tipo] : oc::toRemessaRegistrar;
        // A note can be linked to the boleto through its sale or directly through the receivable.
        // The union removes duplicates, so one note found both ways counts once; two different
        // keys stop the batch, as a title takes one, and no note gives an empty key.
        if (cnab444) {
            std::vector<std::string> chaves;
            ConsultarLinhas(
                "select NF.NFE_CHAVE from NOTASFISCAIS NF\n"
                "join VENDAS_NOTASFISCAIS VN on (VN.ID_NOTAFISCAL = NF.ID_NOTAFISCAL)\n"
                "join RECEBER RC on (RC.NUMFATURA = VN.NUMERO)\n"
                "join BOLETOS_RECEBER BR on (BR.RECEBER_NUMDOC = RC.NUMDOC)\n"
                "where BR.BOLETOS_BANCARIOS_ID = :ID and NF.MODELO = '55' and NF.SITUACAO = 0\n"
                "union\n"
                "select NF.NFE_CHAVE from NOTASFISCAIS NF\n"
                "join RECEBER RC on (RC.ID_NOTAFISCAL = NF.ID_NOTAFISCAL)\n"
                "join BOLETOS_RECEBER BR on (BR.RECEBER_NUMDOC = RC.NUMDOC)\n"
                "where BR.BOLETOS_BANCARIOS_ID = :ID and NF.MODELO = '55' and NF.SITUACAO = 0",
                [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id); },
                [&](db::TIBSQL& q) { chaves.push_back(rtl::Trim(q.Fields(0)->AsString())); }, bd);
            if (chaves.size() > 1)
                throw rtl::Exception("Há mais de uma NFe vinculada ao boleto. Não é possível continuar.");
            t->AdicionarDadosNFe().ChaveNFe = chaves.empty() ? "" : chaves.front();
        }
        ultimaCarteira = r.Carteira;
    }
    b.LayoutRemessa = cnab == 400 ? c400 : c240;
    // A batch that already has a folder and a name keeps them, so writing it again aims at the
    // same file. Only an empty folder falls back to the parameter, and the folder is created if
    // needed.
    std::string pasta = f("DIR_ARQUIVO").AsString();
    if (pasta.empty()) pasta = Parametros().GetDiretorioRemessa();
    rtl::ForceDirectories(pasta);
    std::string nome = f("NOME_ARQUIVO").AsString();
    // Set before the layout is asked for a name, while NomeArqRemessa is still empty.
    // ExtractFileName then drops any folder from the answer, because folder and name are stored
    // apart.
    b.DirArqRemessa = pasta;
    if (nome.empty()) nome = rtl::ExtractFileName(b.Banco.GetNomeArquivoRemessa());
    b.NomeArqRemessa = nome;
    const std::string contaTexto = cobranca::Juntar({b.Cedente.GetConta(), b.Cedente.ContaDigito}, "-");
    std::string caminho;
    try {
        caminho = b.GerarRemessa(f("NUM_REMESSA").AsInteger());
    } catch (const EREZoBoleto& e) {
        // The layout's refusal names the account whose data it lacks.
        throw rtl::Exception(rtl::Format("%s (conta %s, agência %s do banco %3.3d - %s)",
                                         {e.Message(), contaTexto, b.Cedente.GetAgencia(), b.Banco.Numero(),
                                          b.Banco.Nome()}));
    }
    // Runs only after the writing succeeded, so the batch never records a file that the engine
    // refused to make.
    AtualizarDirNomeArquivoRemessa(f("ID").AsInteger(), pasta, nome);
    informarArquivoGerado(avisoArquivoGerado(rtl::Format("%3.3d - %s", {b.Banco.Numero(), b.Banco.Nome()}), contaTexto,
                                             ultimaCarteira, b.LayoutRemessa == c400 ? "CNAB400" : "CNAB240", caminho));
}

// ---- The legacy pack's writer -----------------------------------------------------------------

void TDMRemessa::GerarRemessaCobranca(const std::string& Caminho) {
    using namespace legado;
    // Writes the file with the legacy pack. Unlike in the engine's writer, each title carries its
    // own account and beneficiary, and the path arrives ready from GerarArquivoRemessa.
    RegistrarUnidadesLeg();
    db::TIBDatabase* bd = cobranca::Banco(FBancoDados);
    auto f = [&](const char* n) -> db::TField& { return *TabelaPrincipal.FieldByName(n); };
    // Refused before any boleto is read: this writer puts no invoice key in the file, and ignoring
    // the option would send it without what was asked.
    if (f("GERAR_CNAB444").AsInteger() != 0)
        throw rtl::Exception("Opção de incluir chave da NFe não está disponível para este banco");
    const std::vector<int> boletos = boletosDoLote();
    conferirPadroes(boletos);
    TLegCobranca cob;
    cob.NomeArquivo = Caminho;
    cob.DataArquivo = f("DATA").AsDateTime();
    cob.NumeroArquivo = f("NUM_REMESSA").AsInteger();
    cob.TipoMovimento = tmRemessa;
    const int tipo = f("TIPO_REMESSA").AsInteger();
    // Follows the order of NomeTipoRemessa, so the stored type is the index; the range is tested
    // where the table is used.
    static const TTipoOcorrencia ocorrencias[] = {
        toRemessaRegistrar,         toRemessaBaixar,           toRemessaConcederAbatimento, toRemessaCancelarAbatimento,
        toRemessaConcederDesconto,  toRemessaCancelarDesconto, toRemessaAlterarVencimento,  toRemessaProtestar,
        toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado};
    // The species of every title comes from this parameter: services when it is 'S', goods
    // otherwise.
    const bool servicos = Parametros().GetRamoComercial() == 'S';
    std::string banco3, nomeBanco, contaTexto, primeiraCarteira;
    for (int id : boletos) {
        const TTituloRemessa r = lerTitulo(bd, id);
        TLegTitulo t;
        PrepararContaLegada(t, contaCobranca(r, inteiroDeTexto(r.NumBanco, 0)), r.NossoNumero);
        const TBeneficiario ben = beneficiario(r);
        t.Cedente.NumeroCPFCGC = ben.Documento;
        t.Cedente.Nome = ben.Nome;
        // The legacy beneficiary takes street, number and complement in one line. The holder's
        // parts are joined, as in "Rua A, Nº 10, Sala 2", while the company's address is taken as
        // one text from the parameters.
        t.Cedente.Endereco.Rua =
            ben.Titular ? cobranca::Juntar({ben.Logradouro, ben.Numero.empty() ? "" : "Nº " + ben.Numero, ben.Complemento}, ", ")
                        : Parametros().GetEndereco();
        t.Cedente.Endereco.Bairro = ben.Bairro;
        t.Cedente.Endereco.Cidade = ben.Cidade;
        t.Cedente.Endereco.SetEstado(ben.UF);
        t.Cedente.Endereco.SetCEP(ben.CEP);
        t.Cedente.TipoInscricao = ben.Documento.size() == 14 ? tiPessoaJuridica : tiPessoaFisica;
        TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        cb.NomeCliente = Parametros().GetNome();
        t.Sacado.TipoInscricao = r.TipoPessoa == "J" ? tiPessoaJuridica : tiPessoaFisica;
        // The legacy units write the documents into fields of digits, as the
        // engine does: an alphanumeric CNPJ is refused by name, never
        // written with its letters.
        const std::string arquivo = "arquivo de remessa do banco " + BancoComNome(inteiroDeTexto(r.NumBanco, 0));
        t.Sacado.NumeroCPFCGC = DigitosCPFCNPJDoLeiaute(
            cobranca::LetrasEDigitos(r.CpfCnpj), "pagador " + r.NomeSacado + ", título " + r.NumeroDocumento, arquivo);
        // Replaces the document assigned further up, which could still hold letters.
        t.Cedente.NumeroCPFCGC = DigitosCPFCNPJDoLeiaute(ben.Documento, "beneficiário", arquivo);
        t.Sacado.Nome = r.NomeSacado;
        t.Sacado.Endereco.Rua = r.Logradouro;
        t.Sacado.Endereco.Numero = r.Numero;
        t.Sacado.Endereco.Complemento = r.Complemento;
        t.Sacado.Endereco.Bairro = r.Bairro;
        t.Sacado.Endereco.SetCEP(cobranca::Digitos(r.Cep));
        t.Sacado.Endereco.Cidade = r.Cidade;
        t.Sacado.Endereco.SetEstado(r.UF);
        // Read back from the prepared account, so the comparisons with "097" and "746" below work
        // on the code as the legacy pack holds it.
        const std::string codigo = cb.Banco.GetCodigo();
        t.LocalPagamento = r.LocalPagamento;
        // The file registers the number the client's boleto carries, where
        // the unit numbers by its own rule.
        if (const std::string doLegado =
                NumeroDoBancoNoLegado(inteiroDeTexto(codigo, 0), r.Padrao, r.Carteira, r.NossoNumero);
            !doLegado.empty() && !r.NumeroDoBanco.empty() && doLegado != r.NumeroDoBanco)
            throw rtl::Exception(rtl::Format("O nosso número %s da remessa não é o %s do boleto impresso (boleto %d, "
                                             "banco %s)",
                                             {doLegado, r.NumeroDoBanco, r.ID, BancoComNome(inteiroDeTexto(codigo, 0))}));
        // For these two codes the mark "(*)" turns into ten zeros instead of disappearing: "12(*)"
        // gives "120000000000" there and "12" elsewhere.
        t.NumeroDocumento = semAsterisco(r.NumeroDocumento, codigo == "097" || codigo == "746" ? "0000000000" : "");
        t.SeuNumero = t.NumeroDocumento;
        t.AceiteDocumento = adNao;
        t.EspecieDocumento = servicos ? edDuplicataServico : edDuplicataMercantil;
        t.DataProcessamento = r.Processamento;
        t.DataDocumento = r.DataDocumento;
        t.DataVencimento = r.Vencimento;
        t.ValorDocumento = r.Valor;
        for (const auto& l : linhas(r.Instrucoes)) t.Instrucoes.Add(l);
        const int diasProtesto = f("DIAS_PROTESTO").AsInteger();
        // Here no protest is expressed by a date equal to the due date, not by 0 as in the
        // engine's writer. Ten days give the due date plus 10.
        t.DataProtesto = f("PROTESTAR").AsInteger() != 0 && diasProtesto >= 1 ? r.Vencimento + diasProtesto
                                                                              : r.Vencimento;
        const int diasNegativacao = f("DIAS_NEGATIVACAO").AsInteger();
        // Only code "097" takes a negative listing in this pack. For any other the batch is
        // refused, since dropping the request silently would leave the user believing that it was
        // sent.
        if (f("NEGATIVAR").AsInteger() != 0 && diasNegativacao >= 1) {
            if (codigo != "097") throw rtl::Exception("Opção de negativação não está disponível para este banco");
            t.DataNegativacao = r.Vencimento + diasNegativacao;
        }
        t.DataBaixa = r.Vencimento + f("DIAS_BAIXA").AsInteger();
        const rtl::TDateTime dataMora = r.Vencimento + r.DiasMoraMulta;
        if (r.Mora > Currency()) {
            t.DataMoraJuros = dataMora;
            t.ValorMoraJuros = r.Mora;
            // The daily amount becomes a monthly rate: 0.10 a day on 100.00 is 0.1 per cent, times
            // 30 gives 3 per cent.
            t.TaxaMoraJuros = (percentual(r.Mora, r.Valor) * 30).ToDouble();
        }
        // The fine sets the same start date again because a title may have a fine without
        // interest, and the block above is then skipped.
        if (r.Multa > Currency()) {
            t.DataMoraJuros = dataMora;
            t.ValorMulta = r.Multa;
            t.TaxaMulta = percentual(r.Multa, r.Valor).ToDouble();
        }
        t.ValorDesconto = r.Desconto;
        // A null discount date was read as 0 and is not copied, so the title keeps its initial
        // one.
        if (r.DataDesconto > 0) t.DataDesconto = r.DataDesconto;
        t.ValorAbatimento = r.Abatimento;
        t.TipoOcorrencia = tipo >= 0 && tipo <= 10 ? ocorrencias[tipo] : toRemessaRegistrar;
        // Changing the payer's name or address is the one occurrence that tells the bank not to
        // issue the boleto again; for the others the client issues it.
        t.EmissaoBoleto = t.TipoOcorrencia == toRemessaAlterarNomeEnderecoSacado ? ebBancoNaoReemite : ebClienteEmite;
        // Bank, account and wallet of the first title stand for the file: the bank code helps to
        // choose the layout below, and the rest goes into the messages.
        if (banco3.empty()) {
            banco3 = codigo;
            nomeBanco = cb.Banco.Nome();
            contaTexto = cobranca::Juntar({cb.NumeroConta, cb.DigitoConta}, "-");
            primeiraCarteira = r.Carteira;
        }
        cob.Titulos.Adicionar(t);
    }
    const int formato = f("FORMATO_ARQUIVO").AsInteger();
    // Settled after the loop because the bank is known only once a title has been prepared. Any
    // size other than 400 is written as CNAB 240.
    cob.LayoutArquivo = CnabDaRemessa(inteiroDeTexto(banco3, 0), formato) == 400 ? laCNAB400 : laCNAB240;
    // The folder part of the path is created first, as the file is written straight to that path.
    rtl::ForceDirectories(rtl::ExtractFilePath(Caminho));
    // A unit whose remittance is CNAB 400 writes its CNAB 240 by an
    // operation of its own (HSBC's).
    const std::string operacao = cob.LayoutArquivo == laCNAB240 && cob.UnidadeOferece("GerarRemessaCNAB240")
                                     ? "GerarRemessaCNAB240"
                                     : "GerarRemessa";
    // A bank unit that writes nothing (one without the layout asked for)
    // would leave the batch without a file while telling it was written.
    if (!cob.GerarRemessa(operacao))
        throw rtl::Exception(rtl::Format("O banco %s não gerou o arquivo de remessa no formato %s.",
                                         {banco3 + " - " + nomeBanco, NomeFormatoRemessa(formato)}));
    const std::string formatoTexto = cob.LayoutArquivo == laCNAB240   ? "CNAB240"
                                     : cob.LayoutArquivo == laCNAB400 ? "CNAB400"
                                     : cob.LayoutArquivo == laCNAB150 ? "CNAB150"
                                                                      : "Outros";
    // Reached only when the unit reported success, so the user is not told of a file that was not
    // written.
    informarArquivoGerado(avisoArquivoGerado(banco3 + " - " + nomeBanco, contaTexto, primeiraCarteira, formatoTexto, Caminho));
}

}  // namespace quarv
