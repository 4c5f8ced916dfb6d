#include "business/boleto/TratarRetornoDados.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <map>
#include <tuple>
#include <string_view>
#include <vector>

#include "business/boleto/FuncoesCobranca.h"
#include "business/boleto/RemessaDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/RelogioBoleto.h"
#include "payments/boleto/REZoBoletoConversao.h"
#include "payments/boleto/banks/ContaCobranca.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCobranca.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "registers/BancosCobranca.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;
namespace lg = legado;

// ---- Actions and occurrence texts -----------------------------------------------------------

std::string DescricaoAcao(int Acao) {
    static const char* const textos[] = {"(nenhuma)",
                                         "Atualizar situação: Não registrado",
                                         "Atualizar situação: Registrado",
                                         "Atualizar situação: Rejeitado",
                                         "Liquidar título",
                                         "Atualizar situação: Baixado",
                                         "Atualizar situação: Protestado",
                                         "Atualizar situação: Negativado",
                                         "Debitar tarifa"};
    return Acao >= 0 && Acao <= 8 ? textos[Acao] : "";
}

namespace {

// The engine's kinds that carry an action, by their texts.
struct TAcaoTextos {
    int acao;
    std::vector<std::string_view> textos;
};

const std::vector<TAcaoTextos>& AcoesMotor() {
    static const std::vector<TAcaoTextos> tabela = {
        {1, {"Retorno Titulo Nao Existe"}},
        {2,
         {"Retorno Abatimento Cancelado", "Retorno Abatimento Concedido", "Retorno Baixa Ou Liquidacao Estornada",
          "Retorno Baixa Rejeitada", "Retorno Dados Alterados", "Retorno Desconto Cancelado",
          "Retorno Desconto Concedido", "Retorno Desconto Retificado", "Retorno Endereco Sacado Alterado",
          "Retorno Entrada Rejeita CEP Irregular", "Retorno Entrada Rejeitada Carne",
          "Retorno Entrada Titulo Banco Sacado Rejeitada", "Retorno Nome Sacado Alterado",
          "Retorno Protesto Ou Sustacao Estornado", "Retorno Protesto Sustado", "Retorno Registro Confirmado",
          "Retorno Retirado De Cartorio", "Retorno Vencimento Alterado", "Retorno Confirmacao Alteracao Valor Nominal",
          "Retorno Confirmacao Alteracao Valor Percentual Minimo Maximo",
          "Retorno Confirmação de Exclusão de Negativação", "Retorno Exclusão de Negativação",
          "Retorno Entrada Confirmada na CIP", "Retorno Confirmação Instrucao Sustacao Protesto",
          "Retorno Confirmacao Sustacao", "Retorno Protesto Sustado Judicialmente"}},
        {3, {"Retorno Alteracao Outros Dados Rejeitada", "Retorno Registro Recusado", "Retorno Remessa Rejeitada"}},
        {5,
         {"Retorno Baixa Automatica", "Retorno Baixa Credito CC Atraves Sispag",
          "Retorno Baixa Credito CC Atraves Sispag Sem Titulo Corresp", "Retorno Baixado",
          "Retorno Baixado FrancoPagamento", "Retorno Baixado InstAgencia", "Retorno Baixado Por Devolucao",
          "Retorno Baixado Via Arquivo", "Retorno Baixa Liquidado Edital", "Retorno Baixa Manual Confirmada",
          "Retorno Baixa Por Protesto", "Retorno Baixa Por Ter Sido Liquidado", "Retorno Baixa Simples",
          "Retorno Baixa Titulo Negativado Sem Protesto", "Retorno Baixa Transferencia Para Desconto",
          "Retorno Titulo Ja Baixado"}},
        {6,
         {"Retorno Protestado", "Retorno Protesto Imediato Falencia", "Retorno Protesto Em Cartório",
          "Retorno Confirmação Instrucao Protesto", "Retorno Confirmacao Protesto"}},
        {7, {"Retorno Confirmação de Entrada de Negativação", "Retorno Inclusão de Negativação"}},
        {8,
         {"Retorno Custas Cartorio", "Retorno Custas Cartorio Distribuidor", "Retorno Custas Edital",
          "Retorno Custas Irregularidade", "Retorno Custas Protesto", "Retorno Custas Sustacao",
          "Retorno Custas Sustacao Judicial", "Retorno Debito Custas Antecipadas", "Retorno Debito Direto Autorizado",
          "Retorno Debito Direto NaoAutorizado", "Retorno Debito Em Conta",
          "Retorno Debito Mensal Tarifa Aviso Movimentacao Titulos", "Retorno Debito Mensal Tarifas Extrado Posicao",
          "Retorno Debito Mensal Tarifas Manutencao Titulos Vencidos",
          "Retorno Debito Mensal Tarifas Outras Instrucoes", "Retorno Debito Mensal Tarifas Outras Ocorrencias",
          "Retorno Debito Mensal Tarifas Protestos", "Retorno Debito Mensal Tarifas SustacaoProtestos",
          "Retorno Debito Tarifas", "Retorno Despesa Cartorio", "Retorno Despesas Protesto",
          "Retorno Despesas Sustacao Protesto", "Retorno Outras Tarifas Alteracao"}},
    };
    return tabela;
}

}  // namespace

namespace {

// The occurrence shown with the bank's reasons after it, within the column's 200 characters.
std::string ComMotivos(const std::string& Ocorrencia, const std::string& Motivos) {
    const std::string texto = Motivos.empty() ? Ocorrencia : Ocorrencia.empty() ? Motivos : Ocorrencia + ": " + Motivos;
    return rtl::Copy(texto, 1, 200);
}

}  // namespace

int AcaoOcorrenciaMotor(int Tipo) {
    static const std::array<int8_t, boleto::QuantidadeTiposOcorrencia> acoes = [] {
        std::array<int8_t, boleto::QuantidadeTiposOcorrencia> a{};
        for (int t = 0; t < boleto::QuantidadeTiposOcorrencia; ++t) {
            const std::string_view texto = boleto::TipoOcorrenciaTexto(t);
            // Every kind whose text begins "Retorno Tarifa" debits a tariff.
            if (texto.starts_with("Retorno Tarifa")) a[static_cast<size_t>(t)] = 8;
            // The settlements (action 4) are the engine's own list.
            if (boleto::TipoOcorrenciaLiquidacao(t)) a[static_cast<size_t>(t)] = 4;
            for (const auto& grupo : AcoesMotor())
                for (std::string_view s : grupo.textos)
                    if (s == texto) a[static_cast<size_t>(t)] = static_cast<int8_t>(grupo.acao);
        }
        return a;
    }();
    return Tipo >= 0 && Tipo < boleto::QuantidadeTiposOcorrencia ? acoes[static_cast<size_t>(Tipo)] : 0;
}

int AcaoOcorrenciaLegado(int Tipo) {
    if (lg::OcorrenciaLiquidacao(static_cast<lg::TTipoOcorrencia>(Tipo))) return 4;
    switch (static_cast<lg::TTipoOcorrencia>(Tipo)) {
        case lg::toRetornoRegistroConfirmado:
        case lg::toRetornoTituloEmSer:
        case lg::toRetornoAbatimentoConcedido:
        case lg::toRetornoAbatimentoCancelado:
        case lg::toRetornoDescontoConcedido:
        case lg::toRetornoDescontoCancelado:
        case lg::toRetornoDadosAlterados:
        case lg::toRetornoVencimentoAlterado:
        case lg::toRetornoAlteracaoDadosNovaEntrada:
        case lg::toRetornoAlteracaoDadosBaixa:
        case lg::toRetornoProtestoSustado:
        case lg::toRetornoNomeSacadoAlterado:
        case lg::toRetornoEnderecoSacadoAlterado:
        case lg::toRetornoRetiradoDeCartorio:
        case lg::toRetornoJurosDispensados:
        case lg::toRetornoTipoCobrancaAlterado:
        case lg::toRetornoProtestoOuSustacaoEstornado: return 2;
        case lg::toRetornoRegistroRecusado: return 3;
        case lg::toRetornoBaixaSolicitada:
        case lg::toRetornoBaixado:
        case lg::toRetornoBaixadoPorDevolucao:
        case lg::toRetornoBaixadoFrancoPagamento:
        case lg::toRetornoBaixaPorProtesto:
        case lg::toRetornoRecebimentoInstrucaoBaixar:
        case lg::toRetornoBaixaOuLiquidacaoEstornada: return 5;
        case lg::toRetornoProtestado:
        case lg::toRetornoEncaminhadoACartorio: return 6;
        case lg::toRetornoManutencaoTituloVencido:
        case lg::toRetornoDespesasProtesto:
        case lg::toRetornoDespesasSustacaoProtesto:
        case lg::toRetornoDebitoCustasAntecipadas:
        case lg::toRetornoCustasCartorioDistribuidor:
        case lg::toRetornoCustasEdital:
        case lg::toRetornoDebitoTarifas:
        case lg::toRetornoAcertoDepositaria: return 8;
        default: return 0;
    }
}

std::string DescricaoOcorrenciaLegado(int Tipo) {
    switch (static_cast<lg::TTipoOcorrencia>(Tipo)) {
        case lg::toRetornoRegistroConfirmado: return "Registro do título foi confirmado";
        case lg::toRetornoRegistroRecusado: return "Registro do título foi recusado.";
        case lg::toRetornoComandoRecusado: return "Comando recusado.";
        case lg::toRetornoLiquidado: return "O título foi liquidado";
        case lg::toRetornoBaixado: return "O título foi baixado";
        case lg::toRetornoRecebimentoInstrucaoBaixar: return "Recebimento de instrução para baixar título";
        case lg::toRetornoBaixaOuLiquidacaoEstornada: return "Baixa / liquidação estornada";
        case lg::toRetornoTituloEmSer: return "Título em ser";
        case lg::toRetornoRecebimentoInstrucaoConcederAbatimento:
            return "Recebimento de instrução para conceder abatimento";
        case lg::toRetornoAbatimentoConcedido: return "Abatimento concedido";
        case lg::toRetornoRecebimentoInstrucaoCancelarAbatimento:
            return "Recebimento de instrução para cancelar abatimento";
        case lg::toRetornoAbatimentoCancelado: return "Abatimento cancelado";
        case lg::toRetornoRecebimentoInstrucaoConcederDesconto: return "Recebimento de instrução para conceder desconto";
        case lg::toRetornoDescontoConcedido: return "Desconto concedido";
        case lg::toRetornoRecebimentoInstrucaoCancelarDesconto: return "Recebimento de instrução para cancelar desconto";
        case lg::toRetornoDescontoCancelado: return "Desconto cancelado";
        case lg::toRetornoRecebimentoInstrucaoAlterarDados: return "Recebimento de instrução para alterar dados";
        case lg::toRetornoDadosAlterados: return "Dados alterados";
        case lg::toRetornoRecebimentoInstrucaoAlterarVencimento:
            return "Recebimento de instrução para alterar vencimento";
        case lg::toRetornoVencimentoAlterado: return "Vencimento alterado";
        case lg::toRetornoRecebimentoInstrucaoProtestar: return "Recebimento de instrução para protestar título";
        case lg::toRetornoProtestado: return "Título protestado";
        case lg::toRetornoRecebimentoInstrucaoSustarProtesto: return "Recebimento de instrução para sustar protesto";
        case lg::toRetornoProtestoSustado: return "Protesto sustado";
        case lg::toRetornoDebitoEmConta: return "Debitado em conta";
        case lg::toRetornoRecebimentoInstrucaoAlterarNomeSacado:
            return "Recebimento de instrução para alterar nome do sacado";
        case lg::toRetornoNomeSacadoAlterado: return "Nome do sacado alterado";
        case lg::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado:
            return "Recebimento instrução para alterar endereço do sacado";
        case lg::toRetornoEnderecoSacadoAlterado: return "Endereço do sacado alterado";
        case lg::toRetornoEncaminhadoACartorio: return "Título encaminhado para cartório";
        case lg::toRetornoRetiradoDeCartorio: return "Título retirado do cartório";
        case lg::toRetornoRecebimentoInstrucaoDispensarJuros: return "Recebimento de instrucão para dispensar juros";
        case lg::toRetornoJurosDispensados: return "Juros dispensados";
        case lg::toRetornoManutencaoTituloVencido: return "Manutenção de título vencido";
        case lg::toRetornoRecebimentoInstrucaoAlterarTipoCobranca:
            return "Recebimento de instrução para alterar tipo de cobrança";
        case lg::toRetornoTipoCobrancaAlterado: return "Tipo de cobrança alterado";
        case lg::toRetornoDespesasProtesto: return "Despesas com protesto";
        case lg::toRetornoDespesasSustacaoProtesto: return "Despesas com sustação de protesto";
        case lg::toRetornoProtestoOuSustacaoEstornado: return "Protesto ou sustação estornado";
        case lg::toRetornoDebitoTarifas: return "Débito de tarifas";
        case lg::toRetornoOutrasOcorrencias: return "Outra ocorrência de retorno";
        default: return "Outra ocorrência não identificada";
    }
}

TLeitorRetorno LeitorRetorno(int Banco, size_t TamanhoLinha) {
    const auto formatos = FormatosDoArquivo(Banco, static_cast<int>(TamanhoLinha));
    if (formatos.empty()) return TLeitorRetorno::Nenhum;
    // The bank's own entry, before another bank's variant in its files.
    const TFormatoCobranca* f = formatos.front();
    for (const TFormatoCobranca* g : formatos)
        if (g->Banco == Banco && !g->EVariante()) {
            f = g;
            break;
        }
    return f->Leitor == TPacoteCobranca::Motor ? TLeitorRetorno::Motor : TLeitorRetorno::Legado;
}

bool SoMotorConheceBanco(int Banco) {
    // The legacy pack would only say such a bank is not available.
    lg::RegistrarUnidadesLeg();
    if (Banco <= 0 || lg::CriarClasseLeg(rtl::Format("TLegBanco%.3d", {Banco}))) return false;
    boleto::RegistrarLayoutsBoleto();
    try {
        return boleto::TREZoBoleto().GetTipoCobranca(Banco) != boleto::cobNenhum;
    } catch (const rtl::Exception&) {
        return false;   // not a bank of the engine either: the legacy pack says so
    }
}

Currency RatearValor(Currency& Sobra, Currency Valor, Currency ValorParte, Currency ValorDocumento) {
    if (ValorDocumento == Currency())
        throw rtl::Exception("Título com valor do documento zerado: não é possível ratear o valor entre as contas");
    // Valor × ValorParte ÷ ValorDocumento in whole ten-thousandths, halves away from zero.
    const __int128 produto = static_cast<__int128>(Valor.Raw()) * ValorParte.Raw();
    const __int128 divisor = ValorDocumento.Raw();
    __int128 q = produto / divisor;
    const __int128 r = produto % divisor;
    const bool negativo = (produto < 0) != (divisor < 0);
    if (r != 0 && 2 * (r < 0 ? -r : r) >= (divisor < 0 ? -divisor : divisor)) q += negativo ? -1 : 1;
    const int64_t total = static_cast<int64_t>(q) + Sobra.Raw();
    const int64_t centavos = total - total % 100;   // toward zero
    Sobra = Currency::FromRaw(total - centavos);
    return Currency::FromRaw(centavos);
}

// ---- The module -----------------------------------------------------------------------------

namespace {

// What the payer paid beyond what the line tells of the title (a layout
// that gives what was received alone, or the fine left out of it) was paid
// as interest and fine: the additions grow by it, so that the receipt books
// all the bank credited.
Currency AcrescimosDoPago(Currency Pago, Currency Documento, Currency Acrescimos, Currency Abatimentos) {
    const Currency cobrado = Documento + Acrescimos - Abatimentos;
    return Pago > cobrado ? Acrescimos + (Pago - cobrado) : Acrescimos;
}

std::string SemZerosAEsquerda(const std::string& s) {
    const size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string() : s.substr(i);
}

int64_t NossoNumeroInteiro(const std::string& s) {
    const std::string t = rtl::Trim(s);
    if (t.empty() || !rtl::IsDigits(t)) return 0;
    // A field wider than the number (Banco da Amazônia reads twenty
    // digits) holds it behind its zeros.
    const size_t i = t.find_first_not_of('0');
    if (i == std::string::npos) return 0;
    if (t.size() - i > 18) return 0;
    return std::stoll(t.substr(i));
}

// Whether the number a return gives agrees with the one the boleto was
// issued under, as its bank composed it (digit, year and prefix included):
// by value, the boleto's sequence alone, or one ending the other with or
// without its last (check) digit (a field carrying the wallet or the
// account before the number, leaving the digit out or adding it). A boleto
// of a year or prefix other than the file's is another title, though their
// sequences match. Nothing stored, nothing read: the sequence decides.
bool NumeroConfere(const std::string& DoArquivo, int64_t Sequencia, const std::string& Gravado) {
    auto valor = [](const std::string& s) {
        const std::string d = rtl::SomenteNumeros(s);
        const size_t z = d.find_first_not_of('0');
        return z == std::string::npos ? std::string() : d.substr(z);
    };
    const std::string a = valor(DoArquivo), g = valor(Gravado);
    if (a.empty() || g.empty() || a == std::to_string(Sequencia)) return true;
    auto termina = [](const std::string& s, const std::string& fim) {
        return !fim.empty() && s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
    };
    const std::string gSemDigito = g.substr(0, g.size() - 1), aSemDigito = a.substr(0, a.size() - 1);
    return termina(g, a) || termina(gSemDigito, a) || termina(a, g) || termina(a, gSemDigito) ||
           termina(aSemDigito, g);
}

// The boleto found by its sequence, or none (`Divergente` set) where the
// number the file gives contradicts the one stored.
template <class TBoleto>
TBoleto Conferido(const TBoleto& Encontrado, const std::string& DoArquivo, bool& Divergente) {
    if (!Encontrado.Achou || NumeroConfere(DoArquivo, Encontrado.NossoNumero, Encontrado.Gravado)) return Encontrado;
    Divergente = true;
    return TBoleto{};
}

// The boleto lookup's conditions, shared by the lookup, the receivables of a
// title and the situation update: account, optional carteira and convênio
// (a boleto issued under no agreement is the account's whatever code the
// file gives there: Banrisul's 240 writes its beneficiary code), and the
// nosso número. Sicoob's standard-0 boletos (an account of bank
// 756) hold it without its last digit, unless a standard-1 boleto holds the
// whole number; every other boleto holds it whole. Each form reaches the
// boleto by its account and nosso número.
const char* CondicoesBoleto(bool Sicoob) {
    return Sicoob ? "B.CONTA = :CONTA and B.NOSSO_NUMERO in (:NOSSO_NUMERO, :NOSSO_NUMERO_SEM_DIGITO)\n"
                    "and (:USAR_CARTEIRA = 0 or B.CARTEIRA = cast(:CARTEIRA as varchar(100)))\n"
                    "and (:USAR_CONVENIO = 0 or trim(leading '0' from coalesce(B.CONVENIO, '')) in ('', cast(:CONVENIO as varchar(100))))\n"
                    "and ((B.PADRAO_CARTEIRA = 0 and B.NOSSO_NUMERO = :NOSSO_NUMERO_SEM_DIGITO\n"
                    "      and not exists(select 1 from BOLETOS_BANCARIOS B1 where B1.CONTA = B.CONTA\n"
                    "                     and B1.CARTEIRA = B.CARTEIRA and B1.PADRAO_CARTEIRA = 1\n"
                    "                     and B1.NOSSO_NUMERO = :NOSSO_NUMERO))\n"
                    "  or (B.PADRAO_CARTEIRA <> 0 and B.NOSSO_NUMERO = :NOSSO_NUMERO))"
                  : "B.CONTA = :CONTA and B.NOSSO_NUMERO = :NOSSO_NUMERO\n"
                    "and (:USAR_CARTEIRA = 0 or B.CARTEIRA = cast(:CARTEIRA as varchar(100)))\n"
                    "and (:USAR_CONVENIO = 0 or trim(leading '0' from coalesce(B.CONVENIO, '')) in ('', cast(:CONVENIO as varchar(100))))";
}

// A statement over the boletos: its text before the conditions and after them.
const std::string& SqlBoleto(const char* Antes, bool Sicoob, const char* Depois = "") {
    static std::map<std::tuple<const char*, bool, const char*>, std::string> textos;
    std::string& t = textos[{Antes, Sicoob, Depois}];
    if (t.empty()) t = std::string(Antes) + CondicoesBoleto(Sicoob) + Depois;
    return t;
}

void ParametrosBoleto(db::TIBSQL& q, bool Sicoob, int Conta, bool UsarCarteira, const std::string& Carteira,
                      const std::string& Convenio, int64_t NossoNumero) {
    q.ParamByName("CONTA")->SetAsInteger(Conta);
    q.ParamByName("USAR_CARTEIRA")->SetAsInteger(UsarCarteira ? 1 : 0);
    q.ParamByName("CARTEIRA")->SetAsString(Carteira);
    q.ParamByName("USAR_CONVENIO")->SetAsInteger(Convenio.empty() ? 0 : 1);
    // Agreements compared without their leading zeros (a file pads them).
    q.ParamByName("CONVENIO")->SetAsString(SemZerosAEsquerda(rtl::Trim(Convenio)));
    q.ParamByName("NOSSO_NUMERO")->SetAsLargeInt(NossoNumero);
    if (Sicoob) q.ParamByName("NOSSO_NUMERO_SEM_DIGITO")->SetAsLargeInt(NossoNumero / 10);
}

// The title's document number, else its own number, else the boleto's.
std::string DocumentoDoTitulo(const std::string& Numero, const std::string& SeuNumero, const std::string& DoBoleto) {
    std::string d = rtl::Trim(Numero);
    if (d.empty()) d = rtl::Trim(SeuNumero);
    return d.empty() ? DoBoleto : d;
}

void GravarData(db::TField* f, rtl::TDateTime d) {
    if (d == 0)
        f->Clear();
    else
        f->SetAsDateTime(d);
}

}  // namespace

struct TDMTratarRetorno::TBoletoEncontrado {
    int ID = 0;
    std::string NumeroDocumento, Nome;
    rtl::TDateTime Vencimento = 0;
    bool Achou = false;
    int64_t NossoNumero = 0;
    Currency Valor;   // the face value the shop issued
    int Situacao = 0;   // BOLETOS_BANCARIOS.SITUACAO: 0 still waiting for its registration
    std::string Gravado;   // the number as its bank composed it at the generation; empty for none
};

TDMTratarRetorno::TDMTratarRetorno(db::TIBDatabase* BancoDados)
    : FBancoDados(BancoDados ? BancoDados : GetBancoDados()) {
    criarLista();
    FMoverProcessados = LerConfiguracaoInt("retorno.mover_processados", 1, true, FBancoDados) != 0;
    LerConfiguracao("retorno.tarifa.despesa_padrao", "TARIFAS BANCÁRIAS", true, FDespesaTarifa, FBancoDados);
    LerConfiguracao("retorno.tarifa.grupo_padrao", "", true, FGrupoTarifa, FBancoDados);
    LerConfiguracao("retorno.tarifa.ccusto_padrao", "", true, FCentroCustoTarifa, FBancoDados);
    FUsarDataCredito = LerConfiguracaoBool("retorno.usar_data_credito", true, true, FBancoDados);
    FAplicarAbatimento = LerConfiguracaoBool("retorno.aplicar_abatimento", false, true, FBancoDados);
    FUsuario = Usuario.Codigo;
}

TDMTratarRetorno::~TDMTratarRetorno() = default;

void TDMTratarRetorno::criarLista() {
    db::TClientDataSet& s = cdsTitulos;
    AdicionarCampo(s, "ACAO", TFieldType::ftInteger, 0, "*");
    AdicionarCampo(s, "DOCUMENTO", TFieldType::ftString, 30, "Nº Documento");
    AdicionarCampo(s, "NOSSO_NUMERO_FORMATADO", TFieldType::ftString, 30, "Nosso Número");
    AdicionarCampo(s, "DATA_VENCTO", TFieldType::ftDate, 0, "Vencto.");
    AdicionarCampo(s, "NOME_CLIENTE", TFieldType::ftString, 40, "Cliente");
    AdicionarCampo(s, "DATA_OCORRENCIA", TFieldType::ftDate, 0, "Ocorrência");
    AdicionarCampo(s, "DATA_CREDITO", TFieldType::ftDate, 0, "Crédito");
    AdicionarCampo(s, "VALOR_DOCUMENTO", TFieldType::ftCurrency, 0, "Valor Doc. R$");
    AdicionarCampo(s, "VALOR_ACRESCIMOS", TFieldType::ftCurrency, 0, "Acrésc. R$");
    AdicionarCampo(s, "VALOR_ABATIMENTOS", TFieldType::ftCurrency, 0, "Abat. R$");
    s.AddField("VALOR_COBRADO", TFieldType::ftCurrency, 0, db::TFieldKind::fkCalculated)
        ->SetDisplayLabel("Valor Cobrado R$");
    AdicionarCampo(s, "TARIFA", TFieldType::ftCurrency, 0, "Tarifa R$");
    AdicionarCampo(s, "CARTEIRA", TFieldType::ftString, 10, "Carteira");
    AdicionarCampo(s, "PADRAO", TFieldType::ftInteger, 0, "");
    AdicionarCampo(s, "CONVENIO", TFieldType::ftString, 20, "");
    AdicionarCampo(s, "NOSSO_NUMERO", TFieldType::ftLargeint, 0, "Nosso Número");
    // The number the bank gave a boleto it numbers itself (Inter's wallet
    // 112), kept as the boleto's own when the row is processed.
    AdicionarCampo(s, "NOSSO_NUMERO_BANCO", TFieldType::ftLargeint, 0, "Nosso Número do banco");
    AdicionarCampo(s, "ID", TFieldType::ftInteger, 0, "");
    AdicionarCampo(s, "VALOR_ABATIMENTOS_NAO_APLIC", TFieldType::ftCurrency, 0, "Abat. não aplicável R$");
    AdicionarCampo(s, "BIBLIOTECA", TFieldType::ftInteger, 0, "Biblioteca");
    AdicionarCampo(s, "TIPO_OCORRENCIA", TFieldType::ftInteger, 0, "Ocorrência");
    AdicionarCampo(s, "DESCRICAO_OCORRENCIA", TFieldType::ftString, 200, "Ocorrência");
    AdicionarCampo(s, "ACAO_TRATAMENTO", TFieldType::ftInteger, 0, "Ação de tratamento");
    // What the payer paid as the file gives it (empty where its layout gives
    // none), and a later line of a title the file already gave.
    AdicionarCampo(s, "VALOR_PAGO", TFieldType::ftCurrency, 0, "Valor Pago R$");
    AdicionarCampo(s, "REPETIDO", TFieldType::ftInteger, 0, "");
    s.OnCalcFields = [](db::TDataSet& d) {
        d.FieldByName("VALOR_COBRADO")
            ->SetAsCurrency(d.FieldByName("VALOR_DOCUMENTO")->AsCurrency() +
                            d.FieldByName("VALOR_ACRESCIMOS")->AsCurrency() -
                            d.FieldByName("VALOR_ABATIMENTOS")->AsCurrency());
    };
    s.CreateDataSet();
    for (db::TField* f : s.Fields())
        if (f->DataType() == TFieldType::ftCurrency) f->DisplayFormat = ",0.00";
    s.FieldByName("ACAO_TRATAMENTO")->OnGetText = [](db::TField& f, std::string& texto, bool) {
        texto = f.IsNull()                                               ? std::string()
                : f.DataSet().FieldByName("REPETIDO")->AsInteger() != 0 ? std::string(kAvisoRepetido)
                                                                         : DescricaoAcao(f.AsInteger());
    };
    s.AfterPost = [this](db::TDataSet&) { AtualizarTotal(); };
    s.AfterDelete = [this](db::TDataSet&) { AtualizarTotal(); };
}

void TDMTratarRetorno::LerArquivoRetorno(const std::string& Caminho) {
    if (!rtl::FileExists(Caminho)) throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {Caminho}));
    FContaEscolhida = 0;
    std::vector<std::string> linhas;
    {
        std::ifstream f(Caminho, std::ios::binary);
        if (!f) throw rtl::Exception(rtl::Format("Erro na abertura do arquivo %s", {Caminho}));
        for (std::string l; std::getline(f, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            linhas.push_back(std::move(l));
        }
    }
    // Blank lines and an end-of-file mark after the trailer are no records.
    while (!linhas.empty() && (linhas.back().empty() || linhas.back() == "\x1a")) linhas.pop_back();
    const std::string primeira = linhas.empty() ? std::string() : linhas.front();
    int banco = -1;
    if (primeira.size() == 240)
        banco = rtl::StrToIntDef(primeira.substr(0, 3), -1);
    else if (primeira.size() == 400)
        banco = rtl::StrToIntDef(primeira.substr(76, 3), -1);
    else
        throw rtl::Exception("Arquivo de retorno inválido ou vazio");
    // A file cut short on its way (a transfer that stopped, a line lost in an
    // edit) would settle titles from blanks: every record has the header's
    // length and the last one is the file's trailer.
    // (C6's and Pefisa's CNAB 400 details are longer than their header.)
    int detalheLongo = 0;
    if (primeira.size() == 400)
        for (const TFormatoCobranca* f : FormatosDoArquivo(banco, 400)) detalheLongo = std::max(detalheLongo, f->TamanhoDetalhe);
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() != primeira.size() &&
            !(detalheLongo && static_cast<int>(linhas[i].size()) == detalheLongo && linhas[i][0] == '1'))
            throw rtl::Exception(rtl::Format("Arquivo de retorno incompleto ou corrompido: a linha %d tem %d "
                                             "caracteres, e não %d.",
                                             {static_cast<int>(i + 1), static_cast<int>(linhas[i].size()),
                                              static_cast<int>(primeira.size())}));
    const std::string& ultima = linhas.back();
    if (linhas.size() < 2 || (primeira.size() == 240 ? ultima[7] != '9' : ultima[0] != '9'))
        throw rtl::Exception("Arquivo de retorno incompleto ou corrompido: falta o registro trailer do arquivo.");
    // A CNAB 240 file's trailer counts its records (024-029): a file that
    // lost a title's segments on its way still ends in its trailer.
    if (primeira.size() == 240) {
        const std::string contados = rtl::Trim(ultima.substr(23, 6));
        if (rtl::IsDigits(contados) && std::stoi(contados) != static_cast<int>(linhas.size()))
            throw rtl::Exception(rtl::Format("Arquivo de retorno incompleto ou corrompido: o trailer do arquivo "
                                             "conta %d registros e o arquivo tem %d.",
                                             {std::stoi(contados), static_cast<int>(linhas.size())}));
    }
    const int cnab = static_cast<int>(primeira.size());
    const auto leituras = leiturasDoArquivo(banco, cnab);
    if (leituras.empty()) {
        // The bank's other format, where the program reads it, is what to ask for.
        const int outro = cnab == 240 ? 400 : 240;
        throw rtl::Exception(rtl::Format("O banco %s não lê retorno CNAB %d", {BancoComNome(banco), cnab}) +
                             (!FormatosDoArquivo(banco, outro).empty()
                                  ? rtl::Format(": peça ao banco o arquivo de retorno no layout CNAB %d", {outro})
                                  : " (bancos com cobrança: " + BancosDeCobrancaTexto() + ")"));
    }
    // Where the shop's wallets hold several readings of the file, the one
    // that finds the file's account; none finding it, the first.
    for (size_t i = 1; i < leituras.size(); ++i) {
        try {
            ler(Caminho, banco, cnab == 240, leituras[i - 1]);
            if (LocalizarConta() != 0) return;
        } catch (const rtl::Exception&) {
        }
    }
    ler(Caminho, banco, cnab == 240, leituras.back());
}

std::vector<std::vector<const TFormatoCobranca*>> TDMTratarRetorno::leiturasDoArquivo(int Banco, int Cnab) {
    // The entries of the file, by reader and layout.
    std::vector<std::vector<const TFormatoCobranca*>> leituras;
    for (const TFormatoCobranca* f : FormatosDoArquivo(Banco, Cnab)) {
        auto it = std::find_if(leituras.begin(), leituras.end(), [&](const auto& l) {
            return l.front()->Leitor == f->Leitor && l.front()->Tipo == f->Tipo;
        });
        if (it == leituras.end())
            leituras.push_back({f});
        else
            it->push_back(f);
    }
    if (leituras.size() < 2) return leituras;
    // Those of the shop's wallets first, in the list's order.
    std::vector<bool> daLoja(leituras.size(), false);
    db::ConsultarCacheada(
        *FBancoDados,
        "select C.NUMBANCO, CB.PADRAO, CB.CARTEIRA from CONTAS C join CARTEIRAS_BANCARIAS CB on (CB.CODIGO = C.CODIGO)",
        [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) {
            const TFormatoCobranca* f =
                FormatoCobranca(rtl::StrToIntDef(rtl::Trim(q.Fields(0)->AsString()), -1), Cnab,
                                q.Fields(1)->IsNull() ? 0 : q.Fields(1)->AsInteger(), q.Fields(2)->AsString());
            for (size_t i = 0; i < leituras.size(); ++i)
                if (std::find(leituras[i].begin(), leituras[i].end(), f) != leituras[i].end()) daLoja[i] = true;
        });
    std::vector<std::vector<const TFormatoCobranca*>> r;
    for (const bool primeiro : {true, false})
        for (size_t i = 0; i < leituras.size(); ++i)
            if (daLoja[i] == primeiro) r.push_back(leituras[i]);
    // The last reading is the one kept when none finds an account: the first.
    r.push_back(r.front());
    return r;
}

void TDMTratarRetorno::ler(const std::string& Caminho, int Banco, bool Cnab240,
                           const std::vector<const TFormatoCobranca*>& Formatos) {
    const TFormatoCobranca& f = *Formatos.front();
    const auto anteriores = FFormatos;
    FFormatos = Formatos;
    try {
        if (f.Leitor == TPacoteCobranca::Motor)
            lerMotor(Caminho, Banco, f.Tipo);
        else
            lerLegado(Caminho, Cnab240);
    } catch (...) {
        FFormatos = anteriores;
        throw;
    }
}

void TDMTratarRetorno::lerMotor(const std::string& Caminho, int Banco, int Tipo) {
    boleto::RegistrarLayoutsBoleto();
    // A fresh reader: a failed read leaves the last file's titles as they were.
    auto b = std::make_unique<boleto::TREZoBoleto>();
    b->LeCedenteRetorno = true;
    b->Banco.SetTamanhoMaximoNossoNum(10);
    // A correspondent's scheme is read by its own layout (with its own
    // lengths), which takes the file of its bank's number.
    if (Tipo != 0) b->Banco.SetTipoCobranca(static_cast<boleto::TREZoTipoCobranca>(Tipo));
    b->Cedente.SetTipoInscricao(boleto::pJuridica);
    b->DirArqRetorno = rtl::ExtractFilePath(Caminho);
    b->NomeArqRetorno = rtl::ExtractFileName(Caminho);
    b->LerNossoNumeroCompleto = Banco == 748 || Banco == 756;
    {
        const boleto::TRelogioBoleto relogio(AgoraLoja(FBancoDados));
        b->LerRetorno();
    }
    FMotor = std::move(b);
    FLegado.reset();
    FCarteirasConta.clear();
    FAtiva = TAtiva::Motor;
    FCnab240 = FMotor->LayoutRemessa == boleto::c240;
    FNumeroBanco = FMotor->Banco.Numero();
    FQuantidadeTitulos = FMotor->QuantidadeTitulos();
    FBanco.clear();
    FCodigoCedente.clear();
    FConvenio.clear();
    FNumeroConta.clear();
    FAgencia.clear();
    FCarteira.clear();
    if (FQuantidadeTitulos > 0) {
        const boleto::TREZoCedente& c = FMotor->Cedente;
        FAgencia = SemZerosAEsquerda(rtl::Trim(c.GetAgencia()));
        if (!semCarteira()) FCarteira = rtl::Trim(FMotor->ListadeBoletos.front()->GetCarteira());
        FBanco = rtl::Format("%.3d", {FMotor->Banco.Numero()});
        FDescricaoBanco = rtl::Format("%s - %s", {FBanco, FMotor->Banco.Nome()});
        FDescricaoCedente = rtl::Format("%s / %s", {c.Nome, FormatarCPFCNPJ(c.GetCNPJCPF())});
        FCodigoCedente = c.CodigoCedente;
        // (Banco Original's return gives the wallet's agreement as the beneficiary's operation)
        FConvenio = !c.Convenio.empty() ? c.Convenio : c.Operacao;
        FNumeroConta = SemZerosAEsquerda(c.GetConta());
        // Banrisul's 400 header gives the agency and the beneficiary code
        // (027-039), which the layout reads as its account.
        if (FNumeroBanco == 41 && !FCnab240) {
            if (FCodigoCedente.empty()) FCodigoCedente = FNumeroConta;
            FNumeroConta.clear();
        }
    }
    carregarMotor();
}

void TDMTratarRetorno::lerLegado(const std::string& Caminho, bool Cnab240) {
    lg::RegistrarUnidadesLeg();
    auto c = std::make_unique<lg::TLegCobranca>();
    c->LayoutArquivo = lg::laCNAB240;
    c->TipoMovimento = lg::tmRetorno;
    c->NomeArquivo = Caminho;
    c->LerRetorno();
    FLegado = std::move(c);
    FMotor.reset();
    FCarteirasConta.clear();
    FAtiva = TAtiva::Legado;
    FCnab240 = Cnab240;
    FNumeroBanco = 0;
    FQuantidadeTitulos = FLegado->Titulos.Count();
    FBanco.clear();
    FCodigoCedente.clear();
    FConvenio.clear();
    FNumeroConta.clear();
    FAgencia.clear();
    FCarteira.clear();
    if (FQuantidadeTitulos > 0) {
        const lg::TLegCedente& ced = FLegado->Titulos.Items(0).Cedente;
        // (Safra's unit gives the collecting agency, where the payer paid,
        // which tells nothing of the shop's account)
        if (ced.ContaBancaria.Banco.GetCodigo() != "422")
            FAgencia = SemZerosAEsquerda(rtl::Trim(ced.ContaBancaria.CodigoAgencia));
        if (!(ced.ContaBancaria.Banco.GetCodigo() == "001" && FCnab240))
            FCarteira = rtl::Trim(FLegado->Titulos.Items(0).Carteira);
        FBanco = ced.ContaBancaria.Banco.GetCodigo();
        FNumeroBanco = rtl::StrToIntDef(FBanco, 0);
        FDescricaoBanco = rtl::Format("%s - %s", {FBanco, ced.ContaBancaria.Banco.Nome()});
        FDescricaoCedente = rtl::Format("%s / %s", {ced.Nome, FormatarCPFCNPJ(rtl::Trim(ced.NumeroCPFCGC))});
        FCodigoCedente = ced.CodigoCedente;
        FConvenio = ced.Convenio;
        FNumeroConta = SemZerosAEsquerda(ced.ContaBancaria.NumeroConta);
    }
    carregarLegado();
}

TDMTratarRetorno::TBoletoEncontrado TDMTratarRetorno::localizarBoleto(int Conta, bool UsarCarteira,
                                                                      const std::string& Carteira,
                                                                      const std::string& Convenio,
                                                                      int64_t NossoNumero) {
    // Prepared once per connection, on a read-committed read transaction of its own.
    const bool sicoob = contaSicoob(Conta);
    const std::string& sql = SqlBoleto("select first 1 B.ID, B.NOSSO_NUMERO, B.NUMERO_DOCUMENTO, B.DATA_VENCIMENTO,\n"
                                       "B.VALOR_DOCUMENTO,\n"
                                       "PE.NOME_RAZAOSOCIAL, B.SITUACAO, B.NOSSO_NUMERO_BANCO\n"
                                       "from BOLETOS_BANCARIOS B\n"
                                       "left join PESSOAS PE on (PE.CODIGO = B.SACADO)\n"
                                       "where ",
                                       sicoob);
    TBoletoEncontrado r;
    db::ConsultarCacheada(
        *FBancoDados, sql,
        [&](db::TIBSQL& q) { ParametrosBoleto(q, sicoob, Conta, UsarCarteira, Carteira, Convenio, NossoNumero); },
        [&](db::TIBSQL& q) {
            if (r.Achou) return;
            r.Achou = true;
            r.ID = q.FieldByName("ID")->AsInteger();
            r.NumeroDocumento = q.FieldByName("NUMERO_DOCUMENTO")->AsString();
            r.Vencimento =
                q.FieldByName("DATA_VENCIMENTO")->IsNull() ? 0 : q.FieldByName("DATA_VENCIMENTO")->AsDateTime();
            r.Nome = q.FieldByName("NOME_RAZAOSOCIAL")->AsString();
            r.Valor = q.FieldByName("VALOR_DOCUMENTO")->AsCurrency();
            r.Situacao = q.FieldByName("SITUACAO")->IsNull() ? 0 : q.FieldByName("SITUACAO")->AsInteger();
            r.Gravado = q.FieldByName("NOSSO_NUMERO_BANCO")->AsString();
            r.NossoNumero = q.FieldByName("NOSSO_NUMERO")->AsInt64();
        });
    return r;
}

TDMTratarRetorno::TBoletoEncontrado TDMTratarRetorno::localizarPorSeuNumero(int Conta, const std::string& Carteira,
                                                                          const std::string& SeuNumero) {
    // The one boleto of the account and wallet that the shop's number names
    // (a document of several receivables is marked with an asterisk the
    // remittance leaves out); none when two would answer.
    TBoletoEncontrado r;
    const std::string numero = rtl::Trim(SeuNumero);
    if (Conta == 0 || numero.empty()) return r;
    int quantos = 0;
    db::ConsultarCacheada(
        *FBancoDados,
        "select B.ID, B.NOSSO_NUMERO, B.NUMERO_DOCUMENTO, B.DATA_VENCIMENTO, B.VALOR_DOCUMENTO, PE.NOME_RAZAOSOCIAL\n"
        "from BOLETOS_BANCARIOS B\n"
        "left join PESSOAS PE on (PE.CODIGO = B.SACADO)\n"
        "where B.CONTA = :CONTA and B.CARTEIRA = cast(:CARTEIRA as varchar(100))\n"
        "and replace(B.NUMERO_DOCUMENTO, '*', '') = cast(:NUMERO as varchar(100))",
        [&](db::TIBSQL& q) {
            q.ParamByName("CONTA")->SetAsInteger(Conta);
            q.ParamByName("CARTEIRA")->SetAsString(Carteira);
            q.ParamByName("NUMERO")->SetAsString(numero);
        },
        [&](db::TIBSQL& q) {
            if (++quantos > 1) return;
            r.Achou = true;
            r.ID = q.FieldByName("ID")->AsInteger();
            r.NossoNumero = q.FieldByName("NOSSO_NUMERO")->AsInt64();
            r.NumeroDocumento = q.FieldByName("NUMERO_DOCUMENTO")->AsString();
            r.Vencimento =
                q.FieldByName("DATA_VENCIMENTO")->IsNull() ? 0 : q.FieldByName("DATA_VENCIMENTO")->AsDateTime();
            r.Nome = q.FieldByName("NOME_RAZAOSOCIAL")->AsString();
            r.Valor = q.FieldByName("VALOR_DOCUMENTO")->AsCurrency();
        });
    return quantos == 1 ? r : TBoletoEncontrado{};
}

void TDMTratarRetorno::carregarMotor() {
    db::TClientDataSet& s = cdsTitulos;
    s.AfterPost = nullptr;
    s.AfterDelete = nullptr;
    s.EmptyDataSet();
    FSemBoleto.clear();
    const int numeroBanco = FMotor->Banco.Numero();
    const std::string convenio = FMotor->Cedente.Convenio;
    FRepetido.clear();
    std::set<std::pair<int64_t, int>> vistos;
    // The file's account: the same for every title of it.
    const int conta = contaDaLeitura();
    std::vector<std::pair<size_t, int64_t>> recusados;   // (row, nosso número)
    std::set<int64_t> tratados;   // the numbers a row of the file does something to
    size_t linha = 0;
    for (const auto& pt : FMotor->ListadeBoletos) {
        boleto::TREZoTitulo& t = *pt;
        std::string nn = t.GetNossoNumero();
        std::string carteira = t.GetCarteira();
        if (numeroBanco == 748) nn = nn.size() > 3 ? nn.substr(3, 5) : std::string();
        // Banrisul's 400 return echoes the number with its two control
        // digits, where the remittance wrote them (063-072).
        if (numeroBanco == 41 && !FCnab240 && nn.size() == 10) nn = nn.substr(0, 8);
        // Ailos writes the account and its digit (eight digits) before the
        // title's own nine.
        if (numeroBanco == 85) {
            const std::string d = rtl::Trim(nn);
            if (d.size() >= 17) nn = d.substr(d.size() - 9);
        }
        carteira = carteiraDaConta(conta, carteira);
        int64_t nossoNumero = NossoNumeroInteiro(nn);
        const bool usarCarteira = !carteira.empty() && !semCarteira();
        // A boleto found by its sequence whose stored number the file's
        // contradicts is not the file's title.
        const std::string lido = t.GetNossoNumero();
        bool divergente = false;
        auto conferir = [&](const TBoletoEncontrado& e) { return Conferido(e, lido, divergente); };
        TBoletoEncontrado b = conferir(localizarBoleto(conta, usarCarteira, carteira, convenio, nossoNumero));
        // A bank that may write the number with its check digit (Unicred,
        // Sicoob): the number without its last digit, where that digit is
        // the number's.
        if (!b.Achou && NumeroComDigito(numeroBanco) && nossoNumero >= 10 &&
            digitoDoNumero(conta, t.GetCarteira(), nossoNumero / 10) == std::to_string(nossoNumero % 10)) {
            b = conferir(localizarBoleto(conta, usarCarteira, carteira, convenio, nossoNumero / 10));
            if (b.Achou) nossoNumero /= 10;
        }
        // Inter numbers the titles of its wallet 112 itself (the remittance
        // sends none): the title is the boleto the shop's number it echoes
        // names, known by the boleto's own number from here on.
        int64_t doBanco = 0;
        if (!b.Achou && numeroBanco == 77 && rtl::Trim(t.GetCarteira()) == "112") {
            b = localizarPorSeuNumero(conta, carteira, t.SeuNumero);
            if (b.Achou && nossoNumero != 0 && nossoNumero != b.NossoNumero) doBanco = nossoNumero;
            if (b.Achou) nossoNumero = b.NossoNumero;
        }
        s.Append();
        s.FieldByName("ACAO")->SetAsInteger(1);
        s.FieldByName("BIBLIOTECA")->SetAsInteger(0);
        s.FieldByName("TIPO_OCORRENCIA")->SetAsInteger(t.OcorrenciaOriginal.Tipo);
        {
            // The bank's reasons of a refusal beside the occurrence, as the list of the file gives them.
            std::string motivos;
            const rtl::TStringList& lista = t.DescricaoMotivoRejeicaoComando();
            for (int i = 0; i < lista.Count(); ++i)
                if (const std::string m = rtl::Trim(lista[i]); !m.empty()) motivos += (motivos.empty() ? "" : "; ") + m;
            s.FieldByName("DESCRICAO_OCORRENCIA")->SetAsString(ComMotivos(t.OcorrenciaOriginal.Descricao(), motivos));
        }
        s.FieldByName("ACAO_TRATAMENTO")->SetAsInteger(AcaoOcorrenciaMotor(t.OcorrenciaOriginal.Tipo));
        // A bank that answers every command by one refusal code (Banco do
        // Brasil's CNAB 400 "03-Comando recusado") refuses a boleto not yet
        // registered only by refusing its registration.
        if (b.Achou && b.Situacao == 0 && AcaoOcorrenciaMotor(t.OcorrenciaOriginal.Tipo) == atNenhuma &&
            std::string_view(boleto::TipoOcorrenciaTexto(t.OcorrenciaOriginal.Tipo)) == "Retorno Comando Recusado")
            recusados.push_back({linha, nossoNumero});
        if (const int a = AcaoOcorrenciaMotor(t.OcorrenciaOriginal.Tipo); a != atNenhuma && a != atDebitarTarifa)
            tratados.insert(nossoNumero);
        s.FieldByName("DOCUMENTO")->SetAsString(DocumentoDoTitulo(t.NumeroDocumento, t.SeuNumero, b.NumeroDocumento));
        s.FieldByName("NOSSO_NUMERO_FORMATADO")->SetAsString(t.GetNossoNumero());
        s.FieldByName("NOSSO_NUMERO")->SetAsLargeInt(nossoNumero);
        if (doBanco != 0) s.FieldByName("NOSSO_NUMERO_BANCO")->SetAsLargeInt(doBanco);
        GravarData(s.FieldByName("DATA_VENCTO"), b.Vencimento);
        s.FieldByName("NOME_CLIENTE")->SetAsString(b.Nome.substr(0, 40));
        s.FieldByName("ID")->SetAsInteger(b.ID);
        GravarData(s.FieldByName("DATA_OCORRENCIA"), t.DataOcorrencia);
        // A title without a credit date of its own is credited on the day
        // the file's header gives for all of them (HSBC's CSB returns).
        GravarData(s.FieldByName("DATA_CREDITO"), t.DataCredito != 0 ? t.DataCredito : FMotor->DataCreditoLanc);
        // A face value the bank left blank is the boleto's own.
        const Currency valor = t.GetValorDocumento() == Currency() && b.Achou ? b.Valor : t.GetValorDocumento();
        s.FieldByName("VALOR_DOCUMENTO")->SetAsCurrency(valor);
        // The fine is a fixed amount or a percentage of the face value.
        const Currency multa = t.MultaValorFixo ? t.PercentualMulta : valor * t.PercentualMulta / 100;
        const Currency abatimentos = t.ValorDesconto + t.ValorAbatimento + t.ValorOutrasDespesas;
        // A CNAB 400 line gives what was paid where a 240 gives the net credit.
        const Currency pago = t.ValorPago != Currency() ? t.ValorPago : FCnab240 ? Currency() : t.ValorRecebido;
        s.FieldByName("VALOR_ACRESCIMOS")
            ->SetAsCurrency(AcrescimosDoPago(pago, valor, multa + t.ValorMoraJuros + t.ValorOutrosCreditos, abatimentos));
        s.FieldByName("VALOR_ABATIMENTOS")->SetAsCurrency(abatimentos);
        s.FieldByName("VALOR_ABATIMENTOS_NAO_APLIC")->SetAsCurrency(FAplicarAbatimento ? Currency() : t.ValorAbatimento);
        s.FieldByName("TARIFA")->SetAsCurrency(t.ValorDespesaCobranca);
        s.FieldByName("CARTEIRA")->SetAsString(carteira);
        s.FieldByName("CONVENIO")->SetAsString(convenio);
        s.FieldByName("PADRAO")->SetAsInteger(0);
        if (pago != Currency()) s.FieldByName("VALOR_PAGO")->SetAsCurrency(pago);
        marcarSemBoleto(s, b.Achou);
        if (divergente && !b.Achou) naoEncontrado(s);
        marcarRepetido(s, nossoNumero != 0 && !vistos.insert({nossoNumero, t.OcorrenciaOriginal.Tipo}).second);
        s.Post();
        ++linha;
    }
    // (unless another row of the file tells what became of the title)
    if (!recusados.empty()) {
        size_t i = 0;
        for (s.First(); !s.Eof(); s.Next(), ++i)
            for (const auto& [r, nn] : recusados)
                if (r == i && !tratados.contains(nn)) {
                    s.Edit();
                    s.FieldByName("ACAO_TRATAMENTO")->SetAsInteger(atRejeitado);
                    s.Post();
                }
    }
    s.AfterPost = [this](db::TDataSet&) { AtualizarTotal(); };
    s.AfterDelete = [this](db::TDataSet&) { AtualizarTotal(); };
    AtualizarTotal();
}

void TDMTratarRetorno::carregarLegado() {
    db::TClientDataSet& s = cdsTitulos;
    s.AfterPost = nullptr;
    s.AfterDelete = nullptr;
    s.EmptyDataSet();
    FSemBoleto.clear();
    FRepetido.clear();
    std::set<std::pair<int64_t, int>> vistos;
    const int conta = contaDaLeitura();
    for (int i = 0; i < FLegado->Titulos.Count(); ++i) {
        lg::TLegTitulo& t = FLegado->Titulos.Items(i);
        const std::string lido = rtl::Trim(t.NossoNumero);
        std::string nn = lido, convenio = t.Cedente.Convenio;
        const bool usarCarteira =
            !t.Carteira.empty() && !(t.Cedente.ContaBancaria.Banco.GetCodigo() == "001" && FCnab240);
        // (the same rule for every row of the file: its bank is the first title's)
        const std::string carteira = carteiraDaConta(conta, t.Carteira);
        TBoletoEncontrado b;
        bool divergente = false;
        auto conferir = [&](const TBoletoEncontrado& e) { return Conferido(e, lido, divergente); };
        if (!nn.empty())
            b = conferir(localizarBoleto(conta, usarCarteira, carteira, t.Cedente.Convenio, NossoNumeroInteiro(nn)));
        // HSBC's ten digits under a client code: the wallet's agreement and
        // the title's five, as the boleto printed them and the file sent them.
        // The row keeps that agreement, so that processing it meets this
        // boleto alone and not another wallet's of the same five digits.
        if (!b.Achou && t.Cedente.ContaBancaria.Banco.GetCodigo() == "399" && nn.size() == 10 &&
            rtl::IsDigits(nn) && NossoNumeroInteiro(nn.substr(0, 5)) != 0) {
            b = conferir(localizarBoleto(conta, usarCarteira, carteira, nn.substr(0, 5), NossoNumeroInteiro(nn.substr(5))));
            if (b.Achou) convenio = nn.substr(0, 5), nn = nn.substr(5);
        }
        s.Append();
        s.FieldByName("ACAO")->SetAsInteger(1);
        s.FieldByName("BIBLIOTECA")->SetAsInteger(1);
        s.FieldByName("TIPO_OCORRENCIA")->SetAsInteger(static_cast<int>(t.TipoOcorrencia));
        s.FieldByName("DESCRICAO_OCORRENCIA")
            ->SetAsString(ComMotivos(DescricaoOcorrenciaLegado(t.TipoOcorrencia), rtl::Trim(t.DescricaoMotivoRejeicaoComando)));
        s.FieldByName("ACAO_TRATAMENTO")->SetAsInteger(AcaoOcorrenciaLegado(t.TipoOcorrencia));
        if (!nn.empty()) {
            s.FieldByName("NOSSO_NUMERO")->SetAsLargeInt(NossoNumeroInteiro(nn));
            // The bank unit's display form; a number its form does not take
            // (too long for it) is shown as read.
            std::string formatado = nn;
            try {
                formatado = t.NossoNumeroFormatado();
            } catch (const rtl::Exception&) {
            }
            s.FieldByName("NOSSO_NUMERO_FORMATADO")->SetAsString(formatado);
        }
        s.FieldByName("DOCUMENTO")->SetAsString(DocumentoDoTitulo(t.NumeroDocumento, t.SeuNumero, b.NumeroDocumento));
        if (b.Achou) {
            GravarData(s.FieldByName("DATA_VENCTO"), b.Vencimento);
            s.FieldByName("NOME_CLIENTE")->SetAsString(b.Nome.substr(0, 40));
            s.FieldByName("ID")->SetAsInteger(b.ID);
        }
        GravarData(s.FieldByName("DATA_OCORRENCIA"), t.DataOcorrencia);
        GravarData(s.FieldByName("DATA_CREDITO"), t.DataCredito);
        const Currency valor = t.ValorDocumento == Currency() && b.Achou ? b.Valor : t.ValorDocumento;
        const Currency abatimentos = t.ValorDesconto + t.ValorAbatimento + t.ValorOutrasDespesas;
        s.FieldByName("VALOR_DOCUMENTO")->SetAsCurrency(valor);
        s.FieldByName("VALOR_ACRESCIMOS")
            ->SetAsCurrency(AcrescimosDoPago(t.ValorPago, valor, t.ValorMulta + t.ValorMoraJuros + t.ValorOutrosCreditos,
                                             abatimentos));
        s.FieldByName("VALOR_ABATIMENTOS")->SetAsCurrency(abatimentos);
        s.FieldByName("VALOR_ABATIMENTOS_NAO_APLIC")->SetAsCurrency(FAplicarAbatimento ? Currency() : t.ValorAbatimento);
        s.FieldByName("TARIFA")->SetAsCurrency(t.ValorDespesaCobranca);
        s.FieldByName("CARTEIRA")->SetAsString(carteira);
        s.FieldByName("CONVENIO")->SetAsString(convenio);
        s.FieldByName("PADRAO")->SetAsInteger(0);
        if (t.ValorPago != Currency()) s.FieldByName("VALOR_PAGO")->SetAsCurrency(t.ValorPago);
        marcarSemBoleto(s, b.Achou);
        if (divergente && !b.Achou) naoEncontrado(s);
        marcarRepetido(s, !lido.empty() &&
                              !vistos.insert({NossoNumeroInteiro(lido), static_cast<int>(t.TipoOcorrencia)}).second);
        s.Post();
    }
    s.AfterPost = [this](db::TDataSet&) { AtualizarTotal(); };
    s.AfterDelete = [this](db::TDataSet&) { AtualizarTotal(); };
    AtualizarTotal();
}

void TDMTratarRetorno::AtualizarTotal() {
    if (FAtualizandoTotal) return;
    db::TClientDataSet& s = cdsTitulos;
    FAtualizandoTotal = true;
    struct TFim {
        TDMTratarRetorno& m;
        ~TFim() { m.FAtualizandoTotal = false; }
    } fim{*this};
    const db::TBookmark atual = s.IsEmpty() ? db::TBookmark() : s.GetBookmark();
    Currency documento, acrescimos, abatimentos, tarifa, pago;
    s.DisableControls();
    try {
        for (s.First(); !s.Eof(); s.Next()) {
            if (s.FieldByName("ACAO")->AsInteger() == 0 || repetido(s)) continue;
            pago += s.FieldByName("VALOR_PAGO")->AsCurrency();
            documento += s.FieldByName("VALOR_DOCUMENTO")->AsCurrency();
            acrescimos += s.FieldByName("VALOR_ACRESCIMOS")->AsCurrency();
            abatimentos += s.FieldByName("VALOR_ABATIMENTOS")->AsCurrency();
            tarifa += s.FieldByName("TARIFA")->AsCurrency();
        }
        s.Last();
        if (!s.IsEmpty() && s.FieldByName("DOCUMENTO")->AsString() == kLinhaTotal)
            s.Edit();
        else
            s.Append();
        s.FieldByName("ACAO")->SetAsInteger(0);
        s.FieldByName("DOCUMENTO")->SetAsString(kLinhaTotal);
        s.FieldByName("VALOR_DOCUMENTO")->SetAsCurrency(documento);
        s.FieldByName("VALOR_ACRESCIMOS")->SetAsCurrency(acrescimos);
        s.FieldByName("VALOR_ABATIMENTOS")->SetAsCurrency(abatimentos);
        s.FieldByName("TARIFA")->SetAsCurrency(tarifa);
        s.FieldByName("VALOR_PAGO")->SetAsCurrency(pago);
        s.Post();
        if (atual && s.BookmarkValid(atual)) s.GotoBookmark(atual);
    } catch (...) {
        s.EnableControls();
        throw;
    }
    s.EnableControls();
}

void TDMTratarRetorno::marcar(int Acao) {
    db::TClientDataSet& s = cdsTitulos;
    FAtualizandoTotal = true;
    for (s.First(); !s.Eof(); s.Next()) {
        if (s.FieldByName("DOCUMENTO")->AsString() == kLinhaTotal || repetido(s)) continue;
        s.Edit();
        s.FieldByName("ACAO")->SetAsInteger(Acao);
        s.Post();
    }
    FAtualizandoTotal = false;
    AtualizarTotal();
}

void TDMTratarRetorno::MarcarTodos() { marcar(1); }

int TDMTratarRetorno::SelecionadosSemBoleto() {
    db::TClientDataSet& s = cdsTitulos;
    s.CheckBrowseMode();
    const db::TBookmark atual = s.IsEmpty() ? db::TBookmark() : s.GetBookmark();
    int n = 0;
    for (s.First(); !s.Eof(); s.Next())
        n += s.FieldByName("ACAO")->AsInteger() != 0 && s.FieldByName("DOCUMENTO")->AsString() != kLinhaTotal &&
             s.FieldByName("NOME_CLIENTE")->AsString() == kBoletoNaoEncontrado;
    if (atual && s.BookmarkValid(atual)) s.GotoBookmark(atual);
    return n;
}
void TDMTratarRetorno::DesmarcarTodos() { marcar(0); }

void TDMTratarRetorno::LimparTitulos() {
    FAtualizandoTotal = true;
    cdsTitulos.EmptyDataSet();
    FAtualizandoTotal = false;
}

namespace {

// A code of the file or of an account compared as the bank writes it:
// its digits (letters kept) without leading zeros.
std::string CodigoComparado(const std::string& s) {
    return SemZerosAEsquerda(cobranca::LetrasEDigitos(rtl::UpperCase(rtl::Trim(s))));
}

// Whether the code the file gives is the account's, with or without the
// account's check digit.
bool MesmoCodigo(const std::string& DoArquivo, const std::string& Codigo, const std::string& Digito) {
    if (DoArquivo.empty() || CodigoComparado(Codigo).empty()) return false;
    return CodigoComparado(Codigo) == DoArquivo ||
           (!rtl::Trim(Digito).empty() && CodigoComparado(Codigo + rtl::Trim(Digito)) == DoArquivo);
}

}  // namespace

int TDMTratarRetorno::LocalizarConta() {
    // The accounts of the file's bank that keep a wallet, each identifier the
    // file gives compared with what it means: the beneficiary code with the
    // account's beneficiary code, the account number with its number, the
    // agency with its agency (each with or without its check digit, an
    // agency typed with its posto by its first four digits) and the
    // agreement with one of its wallets' agreements. An identifier the file
    // or the account leaves empty does not count against it. The wallet
    // never loses an account: among the accounts that remain, the one whose
    // wallet has the file's meaning, then the one agreeing on most, then the
    // lowest code.
    struct TConta {
        int codigo = 0;
        std::string cedente, cedenteDigito, numero, numeroDigito, agencia, agenciaDigito;
        std::vector<std::pair<std::string, std::string>> carteiras;   // (wallet, agreement)
    };
    std::vector<TConta> contas;
    db::ConsultarCacheada(
        *FBancoDados,
        "select C.CODIGO, C.NUMBANCO, C.CODCEDENTE, C.CODCEDENTEDIGITO, C.NUMERO, C.NUMERODIGITO, C.AGENCIA,\n"
        " C.AGENCIADIGITO, CB.CARTEIRA, CB.CONVENIO, CB.PADRAO\n"
        "from CONTAS C join CARTEIRAS_BANCARIAS CB on (CB.CODIGO = C.CODIGO)\n"
        "order by C.CODIGO",
        [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) {
            // An account of a bank the file stands for, whose wallet the reading is of.
            const int banco = rtl::StrToIntDef(rtl::Trim(q.FieldByName("NUMBANCO")->AsString()), -1);
            const TFormatoCobranca* f =
                FormatoCobranca(banco, FCnab240 ? 240 : 400, q.FieldByName("PADRAO")->IsNull() ? 0 : q.FieldByName("PADRAO")->AsInteger(),
                                q.FieldByName("CARTEIRA")->AsString());
            if (FNumeroBanco == 0 || std::find(FFormatos.begin(), FFormatos.end(), f) == FFormatos.end()) return;
            const int codigo = q.FieldByName("CODIGO")->AsInteger();
            if (contas.empty() || contas.back().codigo != codigo) {
                TConta c;
                c.codigo = codigo;
                c.cedente = q.FieldByName("CODCEDENTE")->AsString();
                c.cedenteDigito = q.FieldByName("CODCEDENTEDIGITO")->AsString();
                c.numero = q.FieldByName("NUMERO")->AsString();
                c.numeroDigito = q.FieldByName("NUMERODIGITO")->AsString();
                c.agencia = q.FieldByName("AGENCIA")->AsString();
                c.agenciaDigito = q.FieldByName("AGENCIADIGITO")->AsString();
                contas.push_back(std::move(c));
            }
            contas.back().carteiras.emplace_back(q.FieldByName("CARTEIRA")->AsString(),
                                                 q.FieldByName("CONVENIO")->AsString());
        });
    const std::string cedente = CodigoComparado(FCodigoCedente), numero = CodigoComparado(FNumeroConta),
                      agencia = CodigoComparado(FAgencia), convenio = CodigoComparado(FConvenio);
    int melhor = 0, melhorPontos = -1;
    bool empate = false;
    for (const TConta& c : contas) {
        int pontos = 0;
        // Each known identifier: agreeing scores, disagreeing drops the account.
        auto conferir = [&](const std::string& doArquivo, const std::string& daConta, bool concorda) {
            if (doArquivo.empty() || CodigoComparado(daConta).empty()) return true;
            pontos += concorda ? 2 : 0;
            return concorda;
        };
        const std::string digitosAgencia = cobranca::Digitos(c.agencia);
        // (the legacy pack's 400 units of Bradesco and Itaú give the account as the code)
        if (!cedente.empty() && !MesmoCodigo(cedente, c.cedente, c.cedenteDigito) &&
            MesmoCodigo(cedente, c.numero, c.numeroDigito))
            ++pontos;
        else if (!conferir(cedente, c.cedente, MesmoCodigo(cedente, c.cedente, c.cedenteDigito)))
            continue;
        if (!conferir(numero, c.numero, MesmoCodigo(numero, c.numero, c.numeroDigito))) continue;
        if (!conferir(agencia, c.agencia,
                      MesmoCodigo(agencia, c.agencia, c.agenciaDigito) ||
                          (digitosAgencia.size() > 4 && CodigoComparado(digitosAgencia.substr(0, 4)) == agencia)))
            continue;
        bool convenioConcorda = convenio.empty(), semConvenio = false, carteiraConcorda = false;
        for (const auto& [carteira, conv] : c.carteiras) {
            if (CodigoComparado(conv).empty()) semConvenio = true;
            else if (CodigoComparado(conv) == convenio) convenioConcorda = true;
            if (!FCarteira.empty() && cobranca::MesmaCarteira(FNumeroBanco, carteira, FCarteira)) carteiraConcorda = true;
        }
        if (!convenioConcorda && !semConvenio) continue;
        pontos += (convenioConcorda && !convenio.empty() ? 2 : 0) + (carteiraConcorda ? 1 : 0);
        if (carteiraConcorda) pontos += 100;
        if (pontos > melhorPontos) {
            melhor = c.codigo;
            melhorPontos = pontos;
            empate = false;
        } else if (pontos == melhorPontos) {
            empate = true;
        }
    }
    // Two accounts the file's identifiers cannot tell apart: none is taken
    // for it (the user picks the account), never the lowest code.
    return empate ? 0 : melhor;
}

bool NumeroComDigito(int Banco) { return Banco == 91 || Banco == 136 || Banco == 756; }

std::string TDMTratarRetorno::digitoDoNumero(int Conta, const std::string& Carteira, int64_t Numero) {
    // The layout's digit, with the account's cooperative and client code
    // where the file gives none (Sicoob's digit is over them).
    boleto::TREZoBoleto b;
    b.Banco.SetTipoCobranca(FMotor->Banco.GetTipoCobranca());
    b.Cedente.SetAgencia(FMotor->Cedente.GetAgencia());
    b.Cedente.CodigoCedente = FMotor->Cedente.CodigoCedente;
    db::ConsultarCacheada(
        *FBancoDados, "select AGENCIA, CODCEDENTE, CODCEDENTEDIGITO from CONTAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Conta); },
        [&](db::TIBSQL& q) {
            b.Cedente.SetAgencia(cobranca::Digitos(q.Fields(0)->AsString()));
            b.Cedente.CodigoCedente = cobranca::Digitos(q.Fields(1)->AsString() + q.Fields(2)->AsString());
        });
    try {
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira(Carteira);
        t.SetNossoNumero(std::to_string(Numero));
        return b.Banco.Layout().CalcularDigitoNossoNumero(t);
    } catch (const rtl::Exception&) {
        return {};   // a number the layout does not take has no digit
    }
}

std::string TDMTratarRetorno::carteiraDaConta(int Conta, const std::string& Carteira) {
    if (Conta == 0 || rtl::Trim(Carteira).empty()) return Carteira;
    auto it = FCarteirasConta.find(Conta);
    if (it == FCarteirasConta.end()) {
        std::vector<std::string> carteiras;
        db::ConsultarCacheada(
            *FBancoDados, "select CARTEIRA from CARTEIRAS_BANCARIAS where CODIGO = :CODIGO order by CARTEIRA",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Conta); },
            [&](db::TIBSQL& q) { carteiras.push_back(q.Fields(0)->AsString()); });
        it = FCarteirasConta.emplace(Conta, std::move(carteiras)).first;
    }
    const std::string lida = rtl::Trim(Carteira);
    for (const std::string& c : it->second)
        if (rtl::Trim(c) == lida) return c;
    for (const std::string& c : it->second)
        if (cobranca::MesmaCarteira(FNumeroBanco, c, lida)) return c;
    return Carteira;
}

void TDMTratarRetorno::marcarSemBoleto(db::TDataSet& s, bool achou) {
    const bool sem = !achou && s.FieldByName("ACAO_TRATAMENTO")->AsInteger() == atLiquidar;
    FSemBoleto.push_back(sem);
    if (sem) naoEncontrado(s);
}

void TDMTratarRetorno::naoEncontrado(db::TDataSet& s) {
    s.FieldByName("ACAO")->SetAsInteger(0);
    s.FieldByName("NOME_CLIENTE")->SetAsString(kBoletoNaoEncontrado);
}

void TDMTratarRetorno::marcarRepetido(db::TDataSet& s, bool Repetido) {
    FRepetido.push_back(Repetido);
    if (!Repetido) return;
    s.FieldByName("ACAO")->SetAsInteger(0);
    s.FieldByName("REPETIDO")->SetAsInteger(1);
}

bool TDMTratarRetorno::repetido(const db::TDataSet& s) const { return s.FieldByName("REPETIDO")->AsInteger() != 0; }

// ---- Report ---------------------------------------------------------------------------------

void TDMTratarRetorno::PreencherDadosRelatorio(db::TClientDataSet& Dados) {
    if (!Dados.Active()) {
        for (const char* n :
             {"DescricaoOcorrencia", "CodigoOcorrencia", "Documento", "NossoNumero", "Carteira", "NomeBeneficiario",
              "CpfCnpjBeneficiario", "BancoBeneficiario", "AgenciaBeneficiario", "ContaBeneficiario",
              "CodigoBeneficiario", "Convenio", "NomePagador", "CpfCnpjPagador"})
            Dados.FieldDefs().Add(n, TFieldType::ftString, 400);
        for (const char* n : {"DataVencimento", "DataOcorrencia", "DataCredito"})
            Dados.FieldDefs().Add(n, TFieldType::ftDate);
        for (const char* n : {"ValorDocumento", "ValorTarifa", "ValorCredito"})
            Dados.FieldDefs().Add(n, TFieldType::ftCurrency);
        Dados.CreateDataSet();
    } else {
        Dados.EmptyDataSet();
    }
    auto juntar = [](const std::string& a, const std::string& b) {
        return a.empty() ? b : b.empty() ? a : a + "-" + b;
    };
    auto s = [&Dados](const char* n, const std::string& v) { Dados.FieldByName(n)->SetAsString(v); };
    auto d = [&Dados](const char* n, rtl::TDateTime v) { GravarData(Dados.FieldByName(n), v); };
    auto m = [&Dados](const char* n, Currency v) { Dados.FieldByName(n)->SetAsCurrency(v); };
    // A settlement that found no boleto says so, and that nothing of it
    // (its tariff included) was booked unless the user chose it.
    auto semBoleto = [this](size_t i, std::string texto) {
        if (i < FRepetido.size() && FRepetido[i])
            texto += (texto.empty() ? "" : "\r\n") + std::string(kAvisoRepetido) + ": processado uma só vez";
        if (i >= FSemBoleto.size() || !FSemBoleto[i]) return texto;
        return texto + (texto.empty() ? "" : "\r\n") + kAvisoSemBoleto;
    };
    if (FAtiva == TAtiva::Motor) {
        const boleto::TREZoCedente& c = FMotor->Cedente;
        const std::string banco = rtl::Format("%.3d - %s", {FMotor->Banco.Numero(), FMotor->Banco.Nome()});
        size_t indice = 0;
        for (const auto& pt : FMotor->ListadeBoletos) {
            const boleto::TREZoTitulo& t = *pt;
            Dados.Append();
            std::string desc = t.OcorrenciaOriginal.Descricao();
            const size_t traco = desc.find('-');
            if (traco != std::string::npos) desc = desc.substr(traco + 1);
            std::string motivos;
            const rtl::TStringList& lista = t.DescricaoMotivoRejeicaoComando();
            for (int i = 0; i < lista.Count(); ++i) {
                const std::string linha = rtl::Trim(lista[i]);
                if (linha.empty()) continue;
                motivos += (motivos.empty() ? "" : "\r\n") + linha;
            }
            desc = rtl::Trim(desc);
            s("DescricaoOcorrencia", semBoleto(indice++, desc.empty()       ? motivos
                                                         : motivos.empty() ? desc
                                                                           : desc + "\r\n" + motivos));
            s("CodigoOcorrencia", t.OcorrenciaOriginal.CodigoBanco());
            s("Documento", DocumentoDoTitulo(t.NumeroDocumento, t.SeuNumero, ""));
            s("NossoNumero", const_cast<boleto::TREZoTitulo&>(t).GetNossoNumero());
            s("Carteira", t.GetCarteira());
            d("DataVencimento", t.GetVencimento());
            d("DataOcorrencia", t.DataOcorrencia);
            d("DataCredito", t.DataCredito);
            m("ValorDocumento", t.GetValorDocumento());
            m("ValorTarifa", t.ValorDespesaCobranca);
            m("ValorCredito", t.ValorRecebido);
            s("NomeBeneficiario", c.Nome);
            s("CpfCnpjBeneficiario", c.GetCNPJCPF());
            s("BancoBeneficiario", banco);
            s("AgenciaBeneficiario", c.GetAgencia());
            s("ContaBeneficiario", juntar(c.GetConta(), c.ContaDigito));
            s("CodigoBeneficiario", c.CodigoCedente);
            s("Convenio", c.Convenio);
            s("NomePagador", t.Sacado().NomeSacado);
            s("CpfCnpjPagador", t.Sacado().CNPJCPF);
            Dados.Post();
        }
    } else if (FAtiva == TAtiva::Legado) {
        for (int i = 0; i < FLegado->Titulos.Count(); ++i) {
            lg::TLegTitulo& t = FLegado->Titulos.Items(i);
            const lg::TLegCedente& c = t.Cedente;
            Dados.Append();
            // The bank's reason of a refusal below the occurrence, as the engine's titles show it.
            std::string desc = DescricaoOcorrenciaLegado(t.TipoOcorrencia);
            if (const std::string motivo = rtl::Trim(t.DescricaoMotivoRejeicaoComando); !motivo.empty())
                desc += (desc.empty() ? "" : "\r\n") + motivo;
            s("DescricaoOcorrencia", semBoleto(static_cast<size_t>(i), desc));
            s("CodigoOcorrencia", t.OcorrenciaOriginal);
            s("Documento", DocumentoDoTitulo(t.NumeroDocumento, t.SeuNumero, ""));
            s("NossoNumero", t.NossoNumero);
            s("Carteira", t.Carteira);
            d("DataVencimento", t.DataVencimento);
            d("DataOcorrencia", t.DataOcorrencia);
            d("DataCredito", t.DataCredito);
            m("ValorDocumento", t.ValorDocumento);
            m("ValorTarifa", t.ValorDespesaCobranca);
            // Credited: what the payer paid, where the line tells it, less the
            // bank's costs; nothing for a title written off or refused.
            const Currency cobrado = t.ValorDocumento - t.ValorAbatimento - t.ValorDesconto + t.ValorMoraJuros +
                                     t.ValorOutrosCreditos;
            m("ValorCredito", !lg::OcorrenciaLiquidacao(t.TipoOcorrencia)
                                  ? Currency()
                                  : (t.ValorPago != Currency() ? t.ValorPago : cobrado) - t.ValorDespesaCobranca -
                                        t.ValorOutrasDespesas);
            s("NomeBeneficiario", c.Nome);
            s("CpfCnpjBeneficiario", FormatarCPFCNPJ(rtl::Trim(c.NumeroCPFCGC)));
            s("BancoBeneficiario", c.ContaBancaria.Banco.GetCodigo() + " - " + c.ContaBancaria.Banco.Nome());
            s("AgenciaBeneficiario", c.ContaBancaria.CodigoAgencia);
            s("ContaBeneficiario", juntar(c.ContaBancaria.NumeroConta, c.ContaBancaria.DigitoConta));
            s("CodigoBeneficiario", c.CodigoCedente);
            s("Convenio", c.Convenio);
            s("NomePagador", t.Sacado.Nome);
            s("CpfCnpjPagador", FormatarCPFCNPJ(rtl::Trim(t.Sacado.NumeroCPFCGC)));
            Dados.Post();
        }
    }
    Dados.First();
}

void TDMTratarRetorno::VisualizarRelatorio(bool Visualizar) {
    db::TClientDataSet dados;
    PreencherDadosRelatorio(dados);
    const std::string arquivo =
        FAtiva == TAtiva::Motor
            ? rtl::IncludeTrailingPathDelimiter(FMotor->DirArqRetorno) + FMotor->NomeArqRetorno
            : FAtiva == TAtiva::Legado ? FLegado->NomeArquivo : std::string();
    TParametroArray p;
    AdicionarParametro(p, "CodEmpresa", 1);
    AdicionarParametro(p, "NomeArquivo", arquivo);
    TDBDataSetArray conjuntos;
    AdicionarDataSet(conjuntos, "Dados", &dados);
    DMRelatorio().ExecutarComDataSets("RetornoCobranca1", p, conjuntos, Visualizar, 1, false);
}

bool TDMTratarRetorno::contaSicoob(int Conta) {
    const auto i = FContaSicoob.find(Conta);
    if (i != FContaSicoob.end()) return i->second;
    bool sicoob = false;
    db::ConsultarCacheada(
        *FBancoDados, "select NUMBANCO from CONTAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Conta); },
        [&](db::TIBSQL& q) { sicoob = rtl::Trim(q.Fields(0)->AsString()) == "756"; });
    FContaSicoob[Conta] = sicoob;
    return sicoob;
}

// ---- Processing -----------------------------------------------------------------------------

void TDMTratarRetorno::atualizarSituacao(db::TIBTransaction& T, int Conta, int Situacao) {
    const bool sicoob = contaSicoob(Conta);
    const std::string& sql = SqlBoleto("update BOLETOS_BANCARIOS B set B.SITUACAO = :SITUACAO where ", sicoob);
    db::TIBSQL& q = db::InstrucaoCacheada(*FBancoDados, T, sql);
    const db::TDataSet& s = cdsTitulos;
    // The lookup's own conditions: a Banco do Brasil CNAB 240 row matched
    // without its carteira is updated without it too.
    const std::string carteira = carteiraDaConta(Conta, s.FieldByName("CARTEIRA")->AsString());
    ParametrosBoleto(q, sicoob, Conta, !carteira.empty() && !semCarteira(), carteira,
                     s.FieldByName("CONVENIO")->AsString(), s.FieldByName("NOSSO_NUMERO")->AsInt64());
    q.ParamByName("SITUACAO")->SetAsInteger(Situacao);
    q.ExecQuery();
}

void TDMTratarRetorno::liquidarTitulo(db::TIBTransaction& T, int Conta) {
    const db::TDataSet& s = cdsTitulos;
    // The title's boletos, then the receivables of each (by its key).
    const bool sicoob = contaSicoob(Conta);
    const std::string& sqlBoletos = SqlBoleto("select B.ID from BOLETOS_BANCARIOS B where ", sicoob);
    db::TIBSQL& q = db::InstrucaoCacheada(*FBancoDados, T, sqlBoletos);
    const std::string carteira = carteiraDaConta(Conta, s.FieldByName("CARTEIRA")->AsString());
    ParametrosBoleto(q, sicoob, Conta, !carteira.empty() && !semCarteira(), carteira, s.FieldByName("CONVENIO")->AsString(),
                     s.FieldByName("NOSSO_NUMERO")->AsInt64());
    std::vector<int> boletos;
    for (q.ExecQuery(); !q.Eof(); q.Next()) boletos.push_back(q.Fields(0)->AsInteger());
    q.Close();
    struct TParte {
        std::string numdoc;
        Currency valor;
    };
    std::vector<TParte> partes;
    db::TIBSQL& receber = db::InstrucaoCacheada(
        *FBancoDados, T,
        "select RECEBER_NUMDOC, VALOR from BOLETOS_RECEBER where BOLETOS_BANCARIOS_ID = :ID order by RECEBER_NUMDOC");
    for (int id : boletos) {
        receber.ParamByName("ID")->SetAsInteger(id);
        for (receber.ExecQuery(); !receber.Eof(); receber.Next())
            partes.push_back({receber.Fields(0)->AsString(), receber.Fields(1)->AsCurrency()});
        receber.Close();
    }
    if (partes.empty()) return;

    const Currency documento = s.FieldByName("VALOR_DOCUMENTO")->AsCurrency();
    const Currency acrescimos = s.FieldByName("VALOR_ACRESCIMOS")->AsCurrency();
    const Currency desconto =
        s.FieldByName("VALOR_ABATIMENTOS")->AsCurrency() - s.FieldByName("VALOR_ABATIMENTOS_NAO_APLIC")->AsCurrency();
    // What the bank paid settles the title: short of what was charged it is
    // booked as it came and the balance stays open, and the user is told.
    const Currency cobrado = s.FieldByName("VALOR_COBRADO")->AsCurrency();
    Currency recebidoTitulo = cobrado;
    const bool parcial = !s.FieldByName("VALOR_PAGO")->IsNull() && s.FieldByName("VALOR_PAGO")->AsCurrency() < cobrado;
    if (parcial) recebidoTitulo = s.FieldByName("VALOR_PAGO")->AsCurrency();
    bool lancou = false;
    const rtl::TDateTime ocorrencia = s.FieldByName("DATA_OCORRENCIA")->AsDateTime();
    const bool temCredito = !s.FieldByName("DATA_CREDITO")->IsNull();
    const rtl::TDateTime credito = temCredito ? s.FieldByName("DATA_CREDITO")->AsDateTime() : 0;
    int dias = 0;
    if (FUsarDataCredito && temCredito)
        dias = std::max(0, static_cast<int>(std::trunc(credito)) - static_cast<int>(std::trunc(ocorrencia)));

    // The run's own rows count: the checks and the next number read through
    // the run's transaction, so two rows of one receivable book n and n + 1.
    db::TIBSQL& lancado = db::InstrucaoCacheada(*FBancoDados, T,
        "select iif(exists(select 1 from RECEBIMENTOS where NUMDOC = :NUMDOC and DATAREC = :DATAREC\n"
        "  and JUROREC = :JUROREC and DESCONTO = :DESCONTO and VALORREC = :VALORREC), 1, 0) from RDB$DATABASE");
    db::TIBSQL& numero =
        db::InstrucaoCacheada(*FBancoDados, T, "select MAX(NUMREC) from RECEBIMENTOS where NUMDOC = :NUMDOC");
    db::TIBSQL& inserir = db::InstrucaoCacheada(*FBancoDados, T,
        "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, JUROREC, DESCONTO, VALORREC, RESPONSAVEL, CONTA,\n"
        "  CONFIRMADO, DATA_CONFIRMACAO, FORMA_PAGAMENTO, DIAS_CREDITO)\n"
        "values (:NUMDOC, :NUMREC, :DATAREC, :JUROREC, :DESCONTO, :VALORREC, :RESPONSAVEL, :CONTA,\n"
        "  1, :DATA_CONFIRMACAO, 6, :DIAS_CREDITO)");
    Currency sobraJuros, sobraDesconto, sobraRecebido;
    for (const TParte& p : partes) {
        const Currency juros = RatearValor(sobraJuros, acrescimos, p.valor, documento);
        const Currency desc = RatearValor(sobraDesconto, desconto, p.valor, documento);
        const Currency recebido = RatearValor(sobraRecebido, recebidoTitulo, p.valor, documento);
        lancado.ParamByName("NUMDOC")->SetAsString(p.numdoc);
        lancado.ParamByName("DATAREC")->SetAsDate(ocorrencia);
        lancado.ParamByName("JUROREC")->SetAsCurrency(juros);
        lancado.ParamByName("DESCONTO")->SetAsCurrency(desc);
        lancado.ParamByName("VALORREC")->SetAsCurrency(recebido);
        lancado.ExecQuery();
        const bool jaLancado = lancado.Fields(0)->AsInteger() != 0;
        lancado.Close();
        if (jaLancado) continue;
        numero.ParamByName("NUMDOC")->SetAsString(p.numdoc);
        numero.ExecQuery();
        const int proximo = (numero.Fields(0)->IsNull() ? 0 : numero.Fields(0)->AsInteger()) + 1;
        numero.Close();
        try {
            inserir.ParamByName("NUMDOC")->SetAsString(p.numdoc);
            inserir.ParamByName("NUMREC")->SetAsInteger(proximo);
            inserir.ParamByName("DATAREC")->SetAsDate(ocorrencia);
            inserir.ParamByName("JUROREC")->SetAsCurrency(juros);
            inserir.ParamByName("DESCONTO")->SetAsCurrency(desc);
            inserir.ParamByName("VALORREC")->SetAsCurrency(recebido);
            inserir.ParamByName("RESPONSAVEL")->SetAsInteger(FUsuario);
            inserir.ParamByName("CONTA")->SetAsInteger(Conta == 0 ? 99999 : Conta);
            inserir.ParamByName("DATA_CONFIRMACAO")->SetAsDate(temCredito ? credito : ocorrencia);
            inserir.ParamByName("DIAS_CREDITO")->SetAsInteger(dias);
            inserir.ExecQuery();
        } catch (const rtl::Exception& e) {
            throw rtl::Exception(rtl::Format(
                "Ocorreu um erro ao lançar o recebimento da conta a receber nº %s\r\n\r\nMensagem: ", {p.numdoc}) +
                                 e.Message());
        }
        GravarLogTabela(T, "RECEBER", p.numdoc, "A", FUsuario, 0, "");
        lancou = true;
    }
    // Told only when this run booked it (a second read of the file books nothing).
    if (parcial && lancou)
        FAvisosRun.push_back(rtl::Format(
            "Título %s (nosso número %s) liquidado parcialmente: pagos R$ %s de R$ %s cobrados; "
            "o saldo de R$ %s fica em aberto.",
            {s.FieldByName("DOCUMENTO")->AsString(), s.FieldByName("NOSSO_NUMERO_FORMATADO")->AsString(),
             rtl::FormatCurr(",0.00", recebidoTitulo), rtl::FormatCurr(",0.00", cobrado),
             rtl::FormatCurr(",0.00", cobrado - recebidoTitulo)}));
}

void TDMTratarRetorno::lancarTarifa(db::TIBTransaction& T, int Conta) {
    const db::TDataSet& s = cdsTitulos;
    const Currency tarifa = s.FieldByName("TARIFA")->AsCurrency();
    if (Conta == 0 || tarifa == Currency()) return;
    const std::string numdoc = std::to_string(s.FieldByName("NOSSO_NUMERO")->AsInt64());
    const rtl::TDateTime data = s.FieldByName("DATA_CREDITO")->IsNull() ? s.FieldByName("DATA_OCORRENCIA")->AsDateTime()
                                                                        : s.FieldByName("DATA_CREDITO")->AsDateTime();
    db::TIBSQL& existe = db::InstrucaoCacheada(*FBancoDados, T,
        "select iif(exists(select 1 from MOVCONTAS where NUMDOC = :NUMDOC and CONTA_DEBITO = :CONTA\n"
        "  and DATA = :DATA and VALOR = :VALOR), 1, 0) from RDB$DATABASE");
    existe.ParamByName("NUMDOC")->SetAsString(numdoc);
    existe.ParamByName("CONTA")->SetAsInteger(Conta);
    existe.ParamByName("DATA")->SetAsDate(data);
    existe.ParamByName("VALOR")->SetAsCurrency(tarifa);
    existe.ExecQuery();
    const bool jaLancada = existe.Fields(0)->AsInteger() != 0;
    existe.Close();
    if (jaLancada) return;
    const std::string formatado = s.FieldByName("NOSSO_NUMERO_FORMATADO")->AsString();
    db::TIBSQL& gerador =
        db::InstrucaoCacheada(*FBancoDados, T, "select gen_id(GEN_MOVCONTAS_NUMLANCTO, 1) from RDB$DATABASE");
    gerador.ExecQuery();
    const int32_t lancto = gerador.Fields(0)->AsInteger();
    gerador.Close();
    db::TIBSQL& q = db::InstrucaoCacheada(*FBancoDados, T,
        "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, NUMDOC, DESPESA, GRUPO, CENTRO_CUSTO,\n"
        "  HISTORICO, VALOR, DEBITO_CONCILIADO, CREDITO_CONCILIADO, TIPOLANCTO, RESPONSAVEL)\n"
        "values (:NUMLANCTO, :DATA, :CONTA, null, :NUMDOC, :DESPESA, :GRUPO, :CENTRO_CUSTO, :HISTORICO, :VALOR,\n"
        "  0, 0, 'TA', :RESPONSAVEL)");
    q.ParamByName("NUMLANCTO")->SetAsInteger(lancto);
    q.ParamByName("DATA")->SetAsDate(data);
    q.ParamByName("CONTA")->SetAsInteger(Conta);
    q.ParamByName("NUMDOC")->SetAsString(numdoc);
    q.ParamByName("DESPESA")->SetAsString(FDespesaTarifa);
    q.ParamByName("GRUPO")->SetAsString(FGrupoTarifa);
    if (FCentroCustoTarifa.empty())
        q.ParamByName("CENTRO_CUSTO")->Clear();
    else
        q.ParamByName("CENTRO_CUSTO")->SetAsString(FCentroCustoTarifa);
    q.ParamByName("HISTORICO")->SetAsString(
        s.FieldByName("NOSSO_NUMERO")->AsInt64() != 0 || !formatado.empty()
            ? rtl::Format("TAR. COBRANÇA - %s", {formatado})
            : std::string("TAR. COBRANÇA"));
    q.ParamByName("VALOR")->SetAsCurrency(tarifa);
    q.ParamByName("RESPONSAVEL")->SetAsInteger(FUsuario);
    q.ExecQuery();
    GravarLogTabela(T, "MOVCONTAS", std::to_string(lancto), "I", FUsuario, 0, "");
}

int TDMTratarRetorno::contaDaLeitura() {
    FContaCarregada = FContaEscolhida != 0 ? FContaEscolhida : LocalizarConta();
    return FContaCarregada;
}

void TDMTratarRetorno::Processar(int Conta) {
    db::TClientDataSet& s = cdsTitulos;
    s.CheckBrowseMode();
    // A file whose identifiers named no account (two of the bank's alike)
    // is the account the user chose: its titles are looked up there.
    if (Conta != 0 && FContaCarregada == 0 && FAtiva != TAtiva::Nenhuma) {
        FContaEscolhida = Conta;
        if (FAtiva == TAtiva::Motor) carregarMotor();
        else carregarLegado();
    }
    auto t = NovaTransacao(FBancoDados);
    const int total = s.RecordCount();
    // The current row and the controls come back however the run ends.
    struct TRestaurar {
        db::TClientDataSet& s;
        db::TBookmark atual;
        ~TRestaurar() {
            if (atual && s.BookmarkValid(atual)) s.GotoBookmark(atual);
            s.EnableControls();
        }
    } restaurar{s, s.IsEmpty() ? db::TBookmark() : s.GetBookmark()};
    s.DisableControls();
    db::TTransactionGuard guarda(*t);
    FAvisosRun.clear();
    // The boletos a line of this file gave the bank's number: a later line
    // of the same boleto (its payment after its entry) finds it under it.
    std::map<int, std::pair<int64_t, int64_t>> renumerados;
    std::vector<std::pair<int, std::string>> reimprimir;
    for (s.First(); !s.Eof(); s.Next()) {
        if (s.FieldByName("ACAO")->AsInteger() == 0 || s.FieldByName("DOCUMENTO")->AsString() == kLinhaTotal ||
            repetido(s))
            continue;
        if (const auto r = renumerados.find(s.FieldByName("ID")->AsInteger());
            r != renumerados.end() && s.FieldByName("NOSSO_NUMERO")->AsInt64() == r->second.first) {
            s.Edit();
            s.FieldByName("NOSSO_NUMERO")->SetAsLargeInt(r->second.second);
            s.FieldByName("NOSSO_NUMERO_BANCO")->Clear();
            s.Post();
        }
        const int acao = s.FieldByName("ACAO_TRATAMENTO")->AsInteger();
        switch (acao) {
            case atRegistrado: atualizarSituacao(*t, Conta, 1); break;
            case atRejeitado: atualizarSituacao(*t, Conta, 2); break;
            case atLiquidar:
                liquidarTitulo(*t, Conta);
                lancarTarifa(*t, Conta);
                atualizarSituacao(*t, Conta, 4);
                break;
            case atBaixado: atualizarSituacao(*t, Conta, 5); break;
            case atProtestado: atualizarSituacao(*t, Conta, 6); break;
            case atNegativado: atualizarSituacao(*t, Conta, 7); break;
            case atDebitarTarifa: lancarTarifa(*t, Conta); break;
            default: break;   // nothing, "Não registrado" included
        }
        // The bank's own number becomes the boleto's, as it is for every bank
        // whose number the shop gives: its later returns and instructions carry it.
        if (acao != atNenhuma && acao != atDebitarTarifa && !s.FieldByName("NOSSO_NUMERO_BANCO")->IsNull() &&
            s.FieldByName("ID")->AsInteger() != 0) {
            const int id = s.FieldByName("ID")->AsInteger();
            const int64_t doBanco = s.FieldByName("NOSSO_NUMERO_BANCO")->AsInt64();
            // The boleto's number composed from the bank's, as its generation
            // composes it.
            std::string composto;
            {
                db::TIBSQL& b = db::InstrucaoCacheada(
                    *FBancoDados, *t,
                    "select C.NUMBANCO, C.AGENCIA, C.AGENCIADIGITO, C.NUMERO, C.NUMERODIGITO, C.AGENCIACONTADIGITO, "
                    "C.CODCEDENTE, C.CODCEDENTEDIGITO, B.CARTEIRA, B.CONVENIO, B.PADRAO_CARTEIRA, B.DATA_DOCUMENTO, "
                    "B.DATA_PROCESSAMENTO, B.DATA_VENCIMENTO, B.VALOR_DOCUMENTO from BOLETOS_BANCARIOS "
                    "B join CONTAS C on C.CODIGO = B.CONTA where B.ID = :ID");
                b.ParamByName("ID")->SetAsInteger(id);
                b.ExecQuery();
                if (!b.Eof()) {
                    auto texto = [&](int i) { return b.Fields(i)->IsNull() ? std::string() : rtl::Trim(b.Fields(i)->AsString()); };
                    auto data = [&](int i) { return b.Fields(i)->IsNull() ? 0.0 : b.Fields(i)->AsDateTime(); };
                    const boleto::TContaCobranca c{static_cast<int>(cobranca::NumeroDigitado(texto(0), 3)),
                                                   texto(1), texto(2), texto(3), texto(4), texto(5), texto(6), texto(7),
                                                   texto(8), texto(9), b.Fields(10)->AsInteger()};
                    composto = ComporNumeroDoBanco(c, std::to_string(doBanco), data(11), data(12), data(13),
                                                   b.Fields(14)->AsCurrency());
                }
                b.Close();
            }
            db::TIBSQL& q = db::InstrucaoCacheada(
                *FBancoDados, *t,
                "update BOLETOS_BANCARIOS set NOSSO_NUMERO = :BANCO, NOSSO_NUMERO_BANCO = :NUMERO, EMAIL_ENVIADO = null "
                "where ID = :ID and NOSSO_NUMERO = :NOSSO");
            q.ParamByName("BANCO")->SetAsLargeInt(doBanco);
            if (composto.empty()) q.ParamByName("NUMERO")->Clear();
            else q.ParamByName("NUMERO")->SetAsString(composto);
            q.ParamByName("ID")->SetAsInteger(id);
            q.ParamByName("NOSSO")->SetAsLargeInt(s.FieldByName("NOSSO_NUMERO")->AsInt64());
            q.ExecQuery();
            if (q.RowsAffected() > 0) {
                renumerados[id] = {s.FieldByName("NOSSO_NUMERO")->AsInt64(), doBanco};
                // The boleto the client holds carries the shop's number, which
                // the bank does not know: it must be printed and sent again
                // (told once the run is over, where it is still to be paid).
                reimprimir.emplace_back(
                    id, rtl::Format("Boleto %s: o banco deu o nosso número %s ao título enviado como %s; imprima o "
                                    "boleto e envie-o novamente ao pagador.",
                                    {s.FieldByName("DOCUMENTO")->AsString(),
                                     composto.empty() ? std::to_string(doBanco) : composto,
                                     s.FieldByName("NOSSO_NUMERO")->AsString()}));
            }
        }
        if (OnProgresso)
            OnProgresso(total,
                        rtl::Format("%s [%s, %s]", {DescricaoAcao(acao),
                                                    s.FieldByName("NOSSO_NUMERO_FORMATADO")->AsString(),
                                                    s.FieldByName("DOCUMENTO")->AsString()}),
                        s.RecNo());
    }
    // A boleto the same file settled, wrote off or refused after giving its
    // number is not sent to the payer again.
    for (const auto& [id, aviso] : reimprimir) {
        db::TIBSQL& q =
            db::InstrucaoCacheada(*FBancoDados, *t, "select SITUACAO from BOLETOS_BANCARIOS where ID = :ID");
        q.ParamByName("ID")->SetAsInteger(id);
        q.ExecQuery();
        const int situacao = q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
        q.Close();
        if (situacao == 0 || situacao == 1 || situacao == 3) FAvisosRun.push_back(aviso);
    }
    guarda.Commit();
    FAvisos = std::move(FAvisosRun);
    FAvisosRun.clear();
}

void TDMTratarRetorno::MoverArquivoProcessado(const std::string& Caminho) {
    if (!FMoverProcessados) return;
    TParametros p(FBancoDados);
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(p.GetDiretorioRetornoProcessado());
    if (!rtl::DirectoryExists(pasta) && !rtl::ForceDirectories(pasta)) return;
    const std::string destino = pasta + rtl::ExtractFileName(Caminho);
    // An existing file of that name is not replaced: the return stays where it was.
    if (rtl::FileExists(destino)) return;
    rtl::RenameFile(Caminho, destino);
}

}  // namespace quarv
