/*
 * Writes and reads the collection files of bank 756 in CNAB 400 and CNAB 240, and builds the check
 * digit, free field and printed fields of its slips. Conversion tables come first, then the digit,
 * on which the free field and both remittances depend. A remittance is written header, titles,
 * trailer: CNAB 400 takes its sequence numbers from the size of the line list, CNAB 240 from
 * QtdRegsLote, with ValorTotalTitulos gathering the amounts for the trailer. The return readers
 * check the bank first, then handle the beneficiary, clear the title list and fill it again line
 * by line.
 */
#include "payments/boleto/banks/REZoBancoSicoob.h"

#include <cmath>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

namespace {

// ---- Return occurrences ----------------------------------------------------------------

const TOcorrenciaBanco kOcorrenciasSicoob[] = {
    {2, 246, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
    {3, 247, "03-COMANDO RECUSADO"},
    {99, 247, nullptr},
    {4, 292, "04-TRANSFERENCIA DE CARTEIRA - ENTRADA"},
    {5, 291, "05-LIQUIDAÇÃO SEM REGISTRO"},
    {6, 205, "06-LIQUIDAÇÃO NORMAL"},
    {7, 238, nullptr},
    {8, 236, nullptr},
    {9, 127, "09-BAIXA DE TÍTULO"},
    {10, 128, "10-BAIXA SOLICITADA"},
    {11, 284, "11-TÍTULOS EM SER"},
    {12, 92, "12-ABATIMENTO CONCEDIDO"},
    {13, 91, "13-ABATIMENTO CANCELADO"},
    {14, 295, "14-ALTERAÇÃO DE VENCIMENTO"},
    {15, 207, "15-LIQUIDAÇÃO EM CARTÓRIO"},
    {17, 206, nullptr},
    {19, 241, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
    {21, 241, "21-ALTERAÇÃO DE NOME DO SACADO"},
    {20, 242, "20-DÉBITO EM CONTA"},
    {22, 218, "22-ALTERAÇÃO DE ENDEREÇO SACADO"},
    {23, 186, "23-ENCAMINHADO A PROTESTO"},
    {24, 201, "24-SUSTAR PROTESTO"},
    {25, 124, "25-BAIXADO E PROTESTADO"},
    {26, 202, "26-INSTRUÇÃO REJEITADA"},
    {27, 161, "27-CONFIRMAÇÃO ALTERAÇÃO DADOS"},
    {28, 173, "28-DÉBITO DE TARIFAS/CUSTAS"},
    {30, 100, "30-ALTERAÇÃO DADOS REJEITADA"},
    {40, 231, nullptr},
    {42, 231, nullptr},
    {43, 231, nullptr},
    {48, 141, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
    {51, 275, nullptr},
    {52, 266, nullptr},
    {53, 265, nullptr},
    {96, 218, "96-DESPESAS DE PROTESTO"},
    {97, 218, "97-DESPESAS DE SUSTAÇÃO DE PROTESTO"},
    {98, 223, "98-DESPESAS DE CUSTAS ANTECIPADAS"},
};
// Gives one code per type, while the return table above lets several codes share a type. Codes 19
// and 21 both become type 241, for example, and 241 goes back as 19. A type without a row falls to
// 02 in TipoOcorrenciaToCod.
const TTipoCodigo kCodigosRetornoSicoob[] = {
    {91, "13"},  {92, "12"},  {100, "30"}, {124, "25"}, {127, "09"}, {128, "10"}, {130, "07"}, {141, "48"},
    {161, "27"}, {162, "98"}, {165, "20"}, {173, "28"}, {179, "96"}, {180, "97"}, {186, "23"}, {187, "22"},
    {201, "24"}, {202, "26"}, {205, "06"}, {206, "17"}, {207, "15"}, {216, "21"}, {241, "19"}, {247, "03"},
    {284, "11"}, {291, "05"}, {292, "04"}, {295, "14"}};

// ---- Remittance codes --------------------------------------------------------------------

struct TMovimentoSicoob {
    // One occurrence type with its movement code in each layout; both codes are set in every row,
    // so MovimentoSicoob can return either without a null check.
    TREZoTipoOcorrencia tipo;
    const char *cod400, *cod240;
};
// The layouts disagree on many movements: type 5 is 07 in CNAB 240 and plain 01 in CNAB 400. A
// movement added here is written at once, but is read back only if kTiposRemessaSicoob has it too.
const TMovimentoSicoob kMovimentosSicoob[] = {
    {1, "02", "02"},  {3, "04", "04"},  {4, "05", "05"},  {5, "01", "07"},  {6, "01", "08"},
    {7, "06", "06"},  {9, "09", "09"},  {11, "10", "10"}, {12, "01", "11"}, {13, "11", "13"},
    {15, "08", "01"}, {16, "31", "31"}, {28, "34", "01"}, {43, "31", "31"}, {49, "01", "12"},
    {50, "01", "14"}, {51, "01", "15"}, {55, "01", "19"}, {56, "01", "20"}, {58, "12", "23"}};
// The way back from a CNAB 400 movement code to a type. It cannot be a full inverse: types 16 and
// 43 are both written as 31, and 31 is read as 16. Code 1 has no row and gives 0.
const TCodigoTipo kTiposRemessaSicoob[] = {{2, 1}, {4, 3},  {5, 4},   {6, 7},   {8, 15}, {9, 9},
                                     {10, 11}, {11, 13}, {12, 58}, {31, 16}, {34, 28}};

// A type that is not in the table is sent as 01 in both layouts, so a new occurrence without a row
// goes out as that movement and raises no error.
std::string MovimentoSicoob(TREZoTipoOcorrencia tipo, bool de240) {
    for (const auto& m : kMovimentosSicoob)
        if (m.tipo == tipo) return de240 ? m.cod240 : m.cod400;
    return "01";
}

// cod400 may be null, for species with a CNAB 240 code alone; cod240 is set in every row.
struct TEspecieSicoob {
    const char *especie, *cod400, *cod240;
};
const TEspecieSicoob kEspeciesSicoob[] = {
    {"CH", nullptr, "01"},  {"DM", "01", "02"},    {"DMI", nullptr, "03"}, {"DS", "12", "04"},
    {"DSI", nullptr, "05"}, {"DR", nullptr, "06"}, {"LC", nullptr, "07"},  {"NCC", nullptr, "08"},
    {"NCE", nullptr, "09"}, {"NCI", nullptr, "10"}, {"NCR", nullptr, "11"}, {"NP", "02", "12"},
    {"NPR", nullptr, "13"}, {"TM", nullptr, "14"}, {"TS", nullptr, "15"},  {"NS", "03", "16"},
    {"RC", nullptr, "17"},  {"FAT", nullptr, "18"}, {"ND", "11", "19"},    {"AP", nullptr, "20"},
    {"ME", nullptr, "21"},  {"PC", nullptr, "22"}, {"NF", nullptr, "23"},  {"DD", nullptr, "24"},
    {"BDP", nullptr, "32"}, {"CS", "04", "99"}};

// The species field of a CNAB 400 detail (the species text itself when it has no code).
std::string Especie400Sicoob(const std::string& especie) {
    const std::string e = rtl::Trim(especie);
    // A row with a null cod400 does not end the search with a code; the loop runs out and the
    // species text is returned. DM gives 01, while DMI gives DMI.
    for (const auto& k : kEspeciesSicoob)
        if (e == k.especie && k.cod400) return k.cod400;
    return e;
}

const char* Especie240Sicoob(const std::string& especie) {
    // Needs an exact match, since the text is not trimmed here; an unknown species gets 99, the
    // same code as CS.
    for (const auto& k : kEspeciesSicoob)
        if (especie == k.especie) return k.cod240;
    return "99";
}

// ---- Reasons ------------------------------------------------------------------------------
// Only the texts the bank's layout gives here; the others read "NN - Outros Motivos".

const TCodigoTexto kMotivosRejeicaoSicoob[] = {
    {0, "Outros Motivos"},
    {1, "Código do Banco Inválido"},
    {8, "Nosso Número Inválido"},
    {9, "Nosso Número Duplicado"},
    {10, "Carteira Inválida"},
    {19, "Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {37, "ódigo para Protesto Inválido"},
    {60, "MovimentoSicoob para Título Não Cadastrado"},
    {63, "Entrada para Título já Cadastrado"},
    {86, "Seu Número Inválido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa "
         "postal cheia"},
    {97, "Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {109, "Não autoriza pagamento parcial"},
    {201, "Autoriza recebimento parcial"},
    {205, "Valor Mínimo/Percentual Inválido"},
};
// Reason numbers mean different things per group of occurrences: 8 is a settlement at the notary's
// office here and a protest cost in the fee table below. CodMotivoRejeicaoToDescricao therefore
// picks the table by type before it looks for the number.
const TCodigoTexto kMotivosLiquidacaoSicoob[] = {
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
};
const TCodigoTexto kMotivosTarifasSicoob[] = {
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// ---- Record fields --------------------------------------------------------------------------

const char* const kCarteiraInvalidaSicoob = "Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".";

std::string DigitosSicoob(const std::string& s) { return rtl::SomenteNumeros(s); }
// A one-character field: the text's first character, or `vazio` when it is empty.
std::string UmSicoob(const std::string& s, const char* vazio) { return s.empty() ? vazio : s.substr(0, 1); }


// The message lines joined without separator, as Latin-1 bytes.
std::string MensagemJuntaSicoob(const TREZoTitulo& t, bool aparar) {
    std::string r;
    for (int i = 0; i < t.Mensagem().Count(); ++i) {
        std::string l = aparar ? rtl::Trim(t.Mensagem()[i]) : t.Mensagem()[i];
        // Line breaks inside a message are dropped because a CR or LF would split the fixed-width
        // record in two.
        for (char c : l)
            if (c != '\r' && c != '\n') r += c;
    }
    // In Latin-1 one character is one byte, which lets FatiaSicoob cut the text by position
    // without splitting an accented letter.
    return ParaLatin1(r);
}

// Characters de..de+39 of a Latin-1 text, as UTF-8 for a text field.
std::string FatiaSicoob(const std::string& latin1, size_t de) {
    // The test on the size matters because substr throws when it starts beyond the end. A message
    // of 95 characters gives slices of 40, 40 and 15, and the slices starting at 120 and 160 are
    // empty.
    return de < latin1.size() ? DeLatin1(latin1.substr(de, 40)) : std::string();
}

const char* InscricaoCedenteSicoob(const TREZoCedente& c) { return c.GetTipoInscricao() == pFisica ? "1" : "2"; }

}  // namespace

// Sets the bank's sizes and layout versions. LayoutVersaoArquivo also steers the digit: 810
// switches it off and -81 changes which form of the number it is computed over, so it is more than
// a number printed in the header.
TREZoBancoSicoob::TREZoBancoSicoob(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 756;
    Digito = 0;
    Nome = "SICOOB";
    TamanhoMaximoNossoNum = 9;
    TamanhoCarteira = 3;
    TamanhoConta = 12;
    CodigosMoraAceitos = "0123";
    LayoutVersaoArquivo = 81;
    LayoutVersaoLote = 40;
}

// ---- Digit, free field, printed fields ------------------------------------------------------

std::string TREZoBancoSicoob::NossoNumeroDoDigito(TREZoTitulo& t) {
    std::string nn = t.GetNossoNumero();
    // Leading zeros go before the number is filled to seven: 000001234 becomes 1234 and then
    // 0001234. A number made of zeros keeps its last one, so the text does not become empty. With
    // version -81 the number skips this step.
    if (LayoutVersaoArquivo != -81) {
        const size_t p = nn.find_first_not_of('0');
        nn = p == std::string::npos ? (nn.empty() ? nn : nn.substr(nn.size() - 1)) : nn.substr(p);
    }
    return ZT(rtl::Trim(nn), 7);
}

std::string TREZoBancoSicoob::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // An empty result means that this version has no digit. Callers rely on that: the printed
    // field drops its dash, and the free field takes one more digit of the number instead.
    if (LayoutVersaoArquivo == 810) return {};
    const std::string base = ZT(Cedente().GetAgencia(), 4) + ZT(Cedente().CodigoCedente, 10) + NossoNumeroDoDigito(t);
    // The 21 weights match the 4 + 10 + 7 characters of agency, beneficiary code and number, so
    // widening one of these fields needs a longer string. Agency 0001, code 0000000019 and number
    // 21 give 7 + 3 + 9 + 14 + 3 = 36, remainder 3, digit 8.
    static const char kPesos[] = "319731973197319731973";
    int soma = 0;
    for (size_t i = 0; i < base.size(); ++i) {
        if (base[i] < '0' || base[i] > '9') rtl::StrToInt(base.substr(i, 1));   // raises the conversion error
        soma += (base[i] - '0') * (kPesos[i] - '0');
    }
    const int d = 11 - soma % 11;
    // Remainders 0 and 1 give 11 and 10, which do not fit one digit; both are written as 0.
    return std::to_string(d > 9 ? 0 : d);
}

std::string TREZoBancoSicoob::MontarCampoNossoNumero(TREZoTitulo& t) {
    const std::string d = CalcularDigitoNossoNumero(t);
    return d.empty() ? t.GetNossoNumero() : t.GetNossoNumero() + "-" + d;
}

std::string TREZoBancoSicoob::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    const std::string& codigo = c.CodigoCedente;
    // The last character of the code is printed as its digit, so 12345 becomes 1234-5. An empty
    // code has to leave here, because size() - 1 would wrap round to a huge number.
    if (codigo.empty()) return c.GetAgencia() + "/-";
    return c.GetAgencia() + "/" + codigo.substr(0, codigo.size() - 1) + "-" + codigo.substr(codigo.size() - 1);
}

std::string TREZoBancoSicoob::FormatarCarteira(std::string_view Carteira) const {
    const std::string v = rtl::Trim(std::string(Carteira));
    const size_t p = v.find_first_not_of('0');
    // Accepts up to three digits in which just the last is not zero, and returns that digit: 001
    // gives 1. The free field and segment P read the first character of the carteira, and 001
    // would give them 0. Values such as 101, 010 or 000 go to the base class.
    if (!v.empty() && v.size() <= 3 && rtl::IsDigits(v) && p == v.size() - 1) return v.substr(p);
    return TREZoBancoClass::FormatarCarteira(Carteira);
}

std::string TREZoBancoSicoob::MontarCampoLivre(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const std::string carteira = t.GetCarteira().substr(0, 1);
    // The first character alone decides: 101 counts as carteira 1. Another value stops the bar
    // code here, as the position of the fields below depends on it.
    if (carteira != "1" && carteira != "3" && carteira != "9") throw rtl::Exception(kCarteiraInvalidaSicoob);
    const std::string digito = CalcularDigitoNossoNumero(t);
    const std::string agencia = ZT(DigitosSicoob(c.GetAgencia()), 4), modalidade = ZT(rtl::Trim(c.Modalidade), 2);
    std::string livre;
    if (carteira == "9") {
        // The nosso número's last eight digits and its digit.
        const std::string nn = rtl::RightStr(t.GetNossoNumero() + digito, 9);
        livre = carteira + agencia + ZT(rtl::Trim(c.CodigoCedente), 9) + ZT(nn, 9) + modalidade;
    } else {
        // The seven digits the digit is computed over, then the digit (eight
        // digits of the number when there is no digit).
        const std::string nn = digito.empty() ? rtl::RightStr(t.GetNossoNumero(), 8) : NossoNumeroDoDigito(t) + digito;
        // Here the modality comes before the beneficiary code, which has seven digits instead of
        // nine: 1 + 4 + 2 + 7 + 8 + 3 = 25. A title without an instalment number counts as
        // instalment 001.
        livre = carteira + agencia + modalidade + ZT(rtl::Trim(c.CodigoCedente), 7) + ZT(nn, 8) +
                ZN(std::max(1, t.GetParcela()), 3);
    }
    return CampoLivreConferido(std::move(livre), t);
}

// ---- Codes ----------------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoSicoob::CodOcorrenciaToTipo(int codigo) {
    for (const auto& e : kOcorrenciasSicoob)
        if (e.codigo == codigo) return e.tipo;
    // An unknown code is not an error; the title is still read and gets type 218, which some codes
    // of the table also have.
    return 218;
}

std::string TREZoBancoSicoob::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    return CodigoDoTipo(kCodigosRetornoSicoob, tipo, "02");
}

std::string TREZoBancoSicoob::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    // The text is found in two steps, type to code and code to the first row with that code. Type
    // 205 becomes 06 and then the text of row 6. A type without a code shows the text of 02, and a
    // row with a null text gives an empty string.
    const int codigo = NumeroOu(TipoOcorrenciaToCod(tipo), 0);
    for (const auto& e : kOcorrenciasSicoob)
        if (e.codigo == codigo) return e.texto ? e.texto : "";
    return {};
}

TREZoTipoOcorrencia TREZoBancoSicoob::CodOcorrenciaRemessaToTipo(int codigo) {
    return TipoDoCodigo(kTiposRemessaSicoob, codigo, 0);
}

std::string TREZoBancoSicoob::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    std::span<const TCodigoTexto> tabela;
    // The three groups are rejections, settlements and write-offs, and fees. Other types give an
    // empty text whatever the reason, while a reason missing from the chosen table gets the
    // generic text with its number.
    if (Em(tipo, {100, 202, 246, 247}))
        tabela = kMotivosRejeicaoSicoob;
    else if (Em(tipo, {124, 127, 205, 206, 290}))
        tabela = kMotivosLiquidacaoSicoob;
    else if (tipo == 173)
        tabela = kMotivosTarifasSicoob;
    else
        return {};
    const char* t = BuscarTexto(tabela, motivo);
    return t ? t : OutrosMotivos(motivo);
}

TREZoPessoa TREZoBancoSicoob::PessoaDoSacado(const TREZoTitulo& t) const {
    // Judged by the length of the document, as a CPF has 11 digits and a CNPJ 14; an empty
    // document counts as a person. Segment Q uses this, whereas the CNAB 400 detail goes by the
    // payer's Pessoa field.
    return DigitosSicoob(t.Sacado().CNPJCPF).size() < 12 ? pFisica : pJuridica;
}

// ---- CNAB 400 -----------------------------------------------------------------------------------

void TREZoBancoSicoob::GerarRegistroHeader400(int numeroRemessa, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    TRegistroCNAB r(400);
    // The fields are written one after another without explicit positions, so a changed width
    // moves what follows. The widths add up to 400, with the date at 95 and the file number at
    // 101, where LerRetorno400 also looks for them.
    r.L("01REMESSA01").X("COBRANÇA", 8).Brancos(7).ZT(DigitosSicoob(c.GetAgencia()), 4, ' ').L(UmSicoob(c.AgenciaDigito, " "));
    r.ZT(rtl::Trim(c.CodigoCedente), 9).Brancos(6).ZT(rtl::TrimRight(XT(c.Nome, 30)), 30, ' ');
    r.X("756BANCOOBCED", 18).L(DataCNAB(HojeBoleto(), false));
    // ContagemEm is given the text of the error for a remittance number that needs more than seven
    // digits.
    r.L(ContagemEm(numeroRemessa, 7, "Número da remessa excede o máximo permitido")).Brancos(287).L("000001");
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoSicoob::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    // This tests for an empty carteira and nothing more; the restriction to 1, 3 or 9 belongs to
    // the free field.
    if (t.GetCarteira().empty()) throw rtl::Exception("Carteira Inválida.\r\n");
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const std::string agencia = ZT(DigitosSicoob(c.GetAgencia()), 4);
    const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
    TRegistroCNAB r(400);
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").ZT(DigitosSicoob(c.GetCNPJCPF()), 14, ' ').L(agencia);
    r.L(UmSicoob(c.AgenciaDigito, "0")).ZT(rtl::RightStr(DigitosSicoob(c.GetConta()), 8), 8).L(UmSicoob(c.ContaDigito, " "));
    // The number and its digit share the twelve positions from 63 to 74. On return the digit is
    // again at 74, which is why LerRetorno400 stops at 73.
    r.L("000000").X(rtl::Trim(t.SeuNumero), 25).ZT(t.GetNossoNumero() + CalcularDigitoNossoNumero(t), 12);
    r.L(NumeroNoCampo(t.GetParcela() > 0 ? t.GetParcela() : 1, 2, t, "parcela")).L("00").Brancos(7).L("000");
    r.L("0").L("00000").L("0").L("000000").Brancos(4).L(c.ResponEmissao == tbCliEmite ? "2" : "1");
    r.ZT(rtl::Trim(c.Modalidade), 2).L(MovimentoSicoob(t.OcorrenciaOriginal.Tipo, false)).X(rtl::Trim(t.NumeroDocumento), 10);
    r.Data(t.GetVencimento(), false).Z(CentavosCodigoBarras(t.GetValorDocumento()), 13).L("756").L(agencia);
    // Aceite 0 stands for an accepted title: it is written as 1 here and as A in segment P.
    r.L(UmSicoob(c.AgenciaDigito, " ")).X(Especie400Sicoob(t.EspecieDoc), 2).L(t.Aceite == 0 ? "1" : "0");
    r.Data(t.DataDocumento, false).ZT(rtl::Trim(t.Instrucao1), 2).ZT(rtl::Trim(t.Instrucao2), 2);
    // Interest and fine are written from the raw integer of the Currency, while the discount below
    // goes in as cents. The two scales must not be mixed when one of these fields is changed.
    r.L(NumeroNoCampo(t.ValorMoraJuros.Raw(), 6, t, "juros"));
    r.L(NumeroNoCampo(t.PercentualMulta.Raw(), 6, t, "multa")).L(t.EmissaoPeloBanco ? "1" : "2");
    r.Data(t.DataDesconto, false).L(NumeroNoCampo(CentavosBoleto(t.ValorDesconto), 13, t, "desconto")).L("9");
    r.Zeros(12).Zeros(13).L(pessoa).ZT(DigitosSicoob(s.CNPJCPF), 14).X(s.NomeSacado, 40);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero, 37), 37);
    // The message lines are trimmed, joined and given to a single field of 40 characters. They go
    // through Latin-1 and back because the field writer takes UTF-8.
    r.X(s.Bairro, 15).X(DigitosSicoob(s.CEP), 8).X(s.Cidade, 15).X(s.UF, 2).X(DeLatin1(MensagemJuntaSicoob(t, true)), 40);
    r.L(ContagemEm(t.GetDiasDeProtesto(), 2, MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"))).L(" ");
    // The list already holds the header and the earlier titles, so the first title gets 2. This
    // works as long as a title adds exactly one record.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(MaiusculasLatin1(r.Texto()));
}

void TREZoBancoSicoob::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(r.Texto());
}

// ---- CNAB 240 -----------------------------------------------------------------------------------

std::string TREZoBancoSicoob::GerarRegistroHeader240(int numeroRemessa) {
    // A new file starts its batch count and total.
    QtdRegsLote = 0;
    // The trailer clears this total too, but a file broken off by a refused title never reaches
    // its trailer. Without the reset here, the amounts already added would count in the next file.
    ValorTotalTitulos = rtl::Currency();
    const TREZoCedente& c = Cedente();
    const std::string cnpj = DigitosSicoob(c.GetCNPJCPF()), agencia = ZT(DigitosSicoob(c.GetAgencia()), 4);
    const std::string conta = ZT(DigitosSicoob(c.GetConta()), 12), hoje = DataCNAB(HojeBoleto(), true);
    // 810 and -81 are switches for the digit rules and no versions to be printed, so both appear
    // in the header as 81.
    const int versao = LayoutVersaoArquivo == 810 || LayoutVersaoArquivo == -81 ? 81 : LayoutVersaoArquivo;
    TRegistroCNAB a(240);
    a.L("75600000").Brancos(9).L(InscricaoCedenteSicoob(c)).ZT(cnpj, 14).X(c.Convenio, 20).L("0").L(agencia);
    a.L(UmSicoob(c.AgenciaDigito, "0")).L(conta).L(UmSicoob(c.ContaDigito, "0")).L(UmSicoob(c.DigitoVerificadorAgenciaConta, "0"));
    a.X(c.Nome, 30).X("SICOOB", 30).Brancos(10).L("1").L(hoje).L(rtl::FormatDateTime("hhnnss", AgoraBoleto()));
    a.L(ContagemEm(numeroRemessa, 6, "Número da remessa excede o máximo permitido"));
    a.L(ContagemEm(versao, 3, "Versão do layout excede o máximo permitido")).L("00000").Brancos(69);
    TRegistroCNAB l(240);
    l.L("75600011R01").Brancos(2).Z(LayoutVersaoLote, 3).L(" ").L(InscricaoCedenteSicoob(c)).ZT(cnpj, 15).Brancos(20);
    l.L("0").L(agencia).L(UmSicoob(c.AgenciaDigito, "0")).L(conta).L(UmSicoob(c.ContaDigito, "0")).L(" ").X(c.Nome, 30);
    l.Brancos(80).Z(numeroRemessa, 8).L(hoje).L("00000000").Brancos(33);
    // File header and batch header leave as one string with a line break inside, and so take one
    // entry in the line list. The trailer's count of titles rests on that.
    return a.Texto() + "\r\n" + l.Texto();
}

std::string TREZoBancoSicoob::GerarRegistroTransacao240(TREZoTitulo& t) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& a = s.SacadoAvalista();
    const std::string nn = t.GetNossoNumero();
    // A number made of zeros, or an empty one, is written as it is, without a digit. Otherwise the
    // printed form is reduced to its digits: 000001234-5 would become 0000012345.
    const std::string campoNN =
        nn.find_first_not_of('0') != std::string::npos ? rtl::SomenteNumeros(MontarCampoNossoNumero(t)) : nn;
    const std::string mensagem = MensagemJuntaSicoob(t, false);
    const char* emissao = c.ResponEmissao == tbCliEmite         ? "2"
                          : c.ResponEmissao == tbBancoReemite    ? "3"
                          : c.ResponEmissao == tbBancoNaoReemite ? "4"
                                                                 : "1";
    // Interest as the record carries it; the title keeps its own code.
    std::string mora = t.GetCodigoMora();
    // A code set on the title wins; otherwise it follows from the kind of interest, 1 for an
    // amount per day and 2 for a monthly rate. Whatever was chosen, interest of zero or less turns
    // it into 0 below, with a zero date and amount.
    if (mora.empty()) {
        mora = "0";
        if (t.ValorMoraJuros > 0 && t.CodigoMoraJuros == VALOR_POR_DIA) mora = "1";
        if (t.ValorMoraJuros > 0 && t.CodigoMoraJuros == TAXA_MENSAL) mora = "2";
    }
    std::string dataMora = "00000000";
    if (t.ValorMoraJuros <= 0)
        mora = "0";
    else
        dataMora = DataCNAB(t.DataMoraJuros, true);
    const std::string valorMora =
        mora == "0" ? std::string(15, '0') : NumeroNoCampo(CemVezes(t.ValorMoraJuros), 15, t, "juros");
    // A CodigoNegativacao of 1, 2 or 4 comes before the protest settings and gives 1, 2 or 8. With
    // another value TipoDiasProtesto decides: 0 gives 1, 1 gives 2, anything else 3.
    std::string protesto = t.CodigoNegativacao == 1   ? "1"
                           : t.CodigoNegativacao == 2 ? "2"
                           : t.CodigoNegativacao == 4 ? "8"
                           : t.TipoDiasProtesto == 0  ? "1"
                           : t.TipoDiasProtesto == 1  ? "2"
                                                      : "3";
    // Code 8 takes its days from the negativação, the others from the protest. Without days the
    // code falls back to 3 and 00, so a title with TipoDiasProtesto 0 writes 1 and 05 for five
    // days, and 3 and 00 for none.
    const int dias = protesto == "8" ? t.GetDiasDeNegativacao() : t.GetDiasDeProtesto();
    std::string diasProtesto = "00";
    if (protesto == "3" || dias <= 0)
        protesto = "3";
    else
        diasProtesto = ContagemEm(dias, 2, MensagemDiasExcedidos(nn, "protesto"));
    const std::string mov = MovimentoSicoob(t.OcorrenciaOriginal.Tipo, true);
    const std::string agencia = ZT(DigitosSicoob(c.GetAgencia()), 4), conta = ZT(DigitosSicoob(c.GetConta()), 12);
    const std::string carteira = t.GetCarteira();
    // Writes the seventeen positions that open a segment, numbered QtdRegsLote + 1. The counter
    // itself moves in fechar, so a segment must be closed before the next is opened, or both get
    // the same number.
    auto inicio = [&](TRegistroCNAB& r, const char* segmento) {
        r.L("75600013").L(ContagemEm(QtdRegsLote + 1, 5, "Quantidade de registros do lote excede o máximo permitido"));
        r.L(segmento).L(" ").L(mov);
    };
    auto fechar = [&](TRegistroCNAB& r) {
        ++QtdRegsLote;
        return std::move(r.Texto());
    };
    // The date is written when there is both a discount and a date; a TDateTime of 0 counts as no
    // date. A discount without a date keeps its amount and gets eight zeros here.
    auto desconto = [](rtl::Currency v, rtl::TDateTime d) {
        return v > rtl::Currency() && d > 0 ? DataCNAB(d, true) : std::string("00000000");
    };

    TRegistroCNAB p(240);
    inicio(p, "P");
    p.L("0").L(agencia).L(UmSicoob(c.AgenciaDigito, "0")).L(conta).L(UmSicoob(c.ContaDigito, "0")).L(" ").ZT(campoNN, 10);
    // The two digits after the instalment are the modality. A carteira longer than one character
    // supplies them, so 101 gives 01 here and 1 as the carteira at position 58; a shorter one
    // takes the modality of the beneficiary. LerRetorno240 joins the same two pieces again.
    p.L(NumeroNoCampo(t.GetParcela() > 0 ? t.GetParcela() : 1, 2, t, "parcela")).ZT(carteira.size() > 1 ? carteira.substr(1, 2) : rtl::Trim(c.Modalidade), 2);
    p.L("4").Brancos(5).L(UmSicoob(carteira, " ")).L("0").L(" ").L(emissao).L(t.EmissaoPeloBanco ? "1" : "2");
    p.X(t.NumeroDocumento, 15).Data(t.GetVencimento(), true).Z(CentavosCodigoBarras(t.GetValorDocumento()), 15);
    p.L("00000").L(" ").X(Especie240Sicoob(t.EspecieDoc), 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, true);
    p.L(mora.substr(0, 1)).L(dataMora).L(valorMora).L(TipoDescontoToCodigo(t.TipoDesconto).substr(0, 1));
    p.L(desconto(t.ValorDesconto, t.DataDesconto)).Valor(t.ValorDesconto > rtl::Currency() ? t.ValorDesconto : rtl::Currency(), 15);
    p.Valor(t.ValorIOF, 15).Valor(t.ValorAbatimento, 15).X(t.SeuNumero, 25).L(protesto).L(diasProtesto).L("0");
    p.Brancos(3).L("09").ZT(DigitosSicoob(c.Operacao), 10).L(" ");
    std::string texto = fechar(p);

    const std::string cep = ZT(DigitosSicoob(s.CEP), 8);
    // The guarantor's document decides whether there is one at all: when it is blank the kind is
    // 0, whatever Pessoa says.
    const char* avalista = rtl::Trim(a.CNPJCPF).empty() ? "0"
                           : a.Pessoa == pFisica        ? "1"
                           : a.Pessoa == pJuridica      ? "2"
                           : a.Pessoa == pOutras        ? "9"
                                                        : " ";
    TRegistroCNAB q(240);
    inicio(q, "Q");
    q.L(PessoaDoSacado(t) == pFisica ? "1" : "2").ZT(DigitosSicoob(s.CNPJCPF), 15).X(s.NomeSacado, 40);
    q.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 15).L(cep);
    q.X(s.Cidade, 15).X(s.UF, 2);
    q.L(avalista).ZT(DigitosSicoob(a.CNPJCPF), 15).X(a.NomeAvalista, 30).Brancos(10).L("000").Brancos(28);
    texto += "\r\n" + fechar(q);

    TRegistroCNAB r(240);
    inicio(r, "R");
    r.L(TipoDescontoToCodigo(t.TipoDesconto2).substr(0, 1)).L(desconto(t.ValorDesconto2, t.DataDesconto2));
    r.Valor(t.ValorDesconto2 > rtl::Currency() ? t.ValorDesconto2 : rtl::Currency(), 15).L("0").L("00000000").Zeros(15);
    // Kind, date and amount of the fine hang on this one test, so a fine date left on a title
    // without a percentage is not written.
    const bool multa = t.PercentualMulta > 0;
    r.L(multa ? (t.MultaValorFixo ? "1" : "2") : "0").L(multa && t.DataMulta > 0 ? DataCNAB(t.DataMulta, true) : "00000000");
    r.L(multa ? NumeroNoCampo(CemVezes(t.PercentualMulta), 15, t, "multa") : std::string(15, '0'));
    r.Brancos(110).L(DataCNAB(t.DataLimitePagamento, true)).L("000").L("00000").L(" ").Zeros(12).Brancos(2);
    r.L("0").Brancos(9);
    texto += "\r\n" + fechar(r);

    TRegistroCNAB m(240);
    inicio(m, "S");
    m.L("3");
    // Five slices of 40 characters fill positions 19 to 218; message text beyond 200 characters is
    // left out. The segment is written even when the title has no message, which the trailer's
    // count needs.
    for (size_t i = 0; i < 5; ++i) m.X(FatiaSicoob(mensagem, i * 40), 40);
    m.Brancos(22);
    texto += "\r\n" + fechar(m);
    // Added after the last segment is closed, so a title refused on the way leaves no amount in
    // the total.
    ValorTotalTitulos += t.GetValorDocumento();
    return texto;
}

std::string TREZoBancoSicoob::GerarRegistroTrailler240(TListaRegistros& linhas) {
    // The list holds one entry for the two headers and one for each title, hence the minus one.
    // The record counts assume four segments per title, P, Q, R and S, so making a segment
    // optional means changing them. Three titles give 12 segments, 14 records in the batch and 16
    // in the file.
    const int64_t titulos = static_cast<int64_t>(linhas.size()) - 1;
    const std::string excede = "Quantidade de registros excede o máximo permitido";
    TRegistroCNAB l(240);
    l.L("75600015").Brancos(9).L(ContagemEm(4 * titulos + 2, 6, excede)).L(ContagemEm(titulos, 6, excede));
    l.L(ContagemEm(CentavosBoleto(ValorTotalTitulos), 17, "Valor total dos títulos excede o máximo permitido"));
    l.Zeros(69).Brancos(125);
    TRegistroCNAB a(240);
    a.L("75699999").Brancos(9).L("000001").L(ContagemEm(4 * titulos + 4, 6, excede)).L("000000").Brancos(205);
    ValorTotalTitulos = rtl::Currency();
    return l.Texto() + "\r\n" + a.Texto();
}

// ---- Returns -----------------------------------------------------------------------------------------

void TREZoBancoSicoob::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    // An empty file gives an empty header, which fails the next test and is refused like a file of
    // another kind, before the beneficiary or the list is touched.
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (Campo(h, 1, 9) != "02RETORNO") throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    // Some beneficiary data comes from the second line because the header has no document or
    // account: they are taken from the first detail. When the flag is off the configured
    // beneficiary stays and is not compared with the file.
    if (b.LeCedenteRetorno) {
        const bool cpf = NumeroOu(Sub(l2, 2, 3), 0) == 11;
        c.SetTipoInscricao(cpf ? pFisica : pJuridica);
        c.SetCNPJCPF(rtl::Trim(Sub(l2, 4, 17)));
        c.CodigoCedente = rtl::Trim(Sub(h, 32, 39));
        c.Nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
        c.SetAgencia(rtl::Trim(Sub(l2, 18, 21)));
        c.AgenciaDigito = rtl::Trim(Sub(l2, 22, 22));
        c.SetConta(rtl::Trim(Sub(l2, 23, 30)));
        c.ContaDigito = rtl::Trim(Sub(l2, 31, 31));
    }
    b.DataArquivo = LerDataCNAB(Campo(h, 95, 100));
    b.NumeroArquivo = NumeroOu(Sub(h, 101, 107), 0);
    b.DataCreditoLanc = LerDataCNAB(Campo(l2, 111, 116));
    b.ListadeBoletos.clear();
    // Starts after the header and leaves out the last line, the trailer. Writing i + 1 < size()
    // instead of subtracting keeps the unsigned size from wrapping. Lines of a type other than 1
    // are skipped.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Sub(l, 38, 62), t.SeuNumero);
        t.SetNossoNumero(rtl::RightStr(Sub(l, 63, 73), TamanhoMaximoNossoNum));
        t.SetCarteira(Sub(l, 86, 88));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(Sub(l, 109, 110), 0));
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        DeLatin1(Sub(l, 117, 126), t.NumeroDocumento);
        t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        // A date of zeros means no credit yet, and the title's DataCredito is then left alone
        // instead of being parsed.
        if (LerNumeroCNAB(Campo(l, 176, 181)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 176, 181));
        t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 182, 188));
        t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
        t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
        LerValoresRetorno400(t, l);
    }
}

void TREZoBancoSicoob::LerRetorno240(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    if (Campo(h, 1, 3) != "756") throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
    const std::string_view l2 = linhas.size() > 1 ? linhas[1] : std::string_view();
    // The kind of person decides how the document is cut from the batch header below. It comes
    // from the file when the beneficiary is read from there, otherwise from the configuration.
    TREZoPessoaCedente tipo = c.GetTipoInscricao();
    if (b.LeCedenteRetorno) tipo = Sub(l2, 18, 18) == "1" ? pFisica : pJuridica;
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 73, 102)));
    const std::string agencia = rtl::Trim(Sub(h, 53, 57)), conta = rtl::Trim(Sub(h, 59, 70));
    const std::string contaDigito = Sub(h, 71, 71);
    // The document stands right-aligned in fifteen positions: a CNPJ is its last 14 digits and a
    // CPF its last 11, so 011222333000181 gives 11222333000181.
    const std::string documento =
        tipo == pJuridica ? rtl::RightStr(rtl::Trim(Sub(l2, 19, 33)), 14) : rtl::RightStr(rtl::Trim(Sub(l2, 23, 33)), 11);
    // The configured account as a number, zero-filled by its setter.
    const std::string contaNumero = std::to_string(rtl::StrToInt64Def(DigitosSicoob(c.GetConta()), 0));
    // With a configured beneficiary, document, agency and account must match the file. These
    // checks come before the first assignment, so a refused file leaves the beneficiary and the
    // titles as they were.
    if (!b.LeCedenteRetorno) {
        if (documento != DigitosSicoob(c.GetCNPJCPF())) throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
        // Compared as numbers because the file has five positions: 01234 and 1234 are the same
        // agency. StrToInt raises an error when either is not a number.
        if (rtl::StrToInt(agencia) != rtl::StrToInt(DigitosSicoob(c.GetAgencia())))
            throw rtl::Exception(rtl::Format("Agencia do arquivo %s inválida, config %s", {agencia, DigitosSicoob(c.GetAgencia())}));
        // Twelve digits of account followed by the check digit, the same form as conta and
        // contaDigito joined from positions 59 to 71 of the header.
        const std::string configurada = ZT(contaNumero, 12) + DigitosSicoob(c.ContaDigito);
        if (conta + contaDigito != configurada)
            throw rtl::Exception(rtl::Format("Conta do arquivo %s inválida, config %s", {conta, configurada}));
    }
    c.SetTipoInscricao(tipo);
    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.SetCNPJCPF(documento);
        c.SetAgencia(agencia);
        c.AgenciaDigito = "0";
        // The trip through a number drops the zeros that fill the field, so 000000012345 is handed
        // over as 12345; text without digits becomes 0.
        c.SetConta(std::to_string(rtl::StrToInt64Def(DigitosSicoob(conta), 0)));
        c.ContaDigito = contaDigito;
        c.CodigoCedente.clear();
    } else {
        c.SetConta(contaNumero);
    }
    b.NumeroArquivo = NumeroOu(Sub(h, 158, 163), 0);
    b.DataArquivo = LerDataCNAB(Campo(h, 144, 151), false);
    // A zero date keeps the credit date that was there before this reading.
    if (LerNumeroCNAB(Campo(l2, 200, 205)) != 0) b.DataCreditoLanc = LerDataCNAB(Campo(l2, 200, 207), false);
    b.ListadeBoletos.clear();
    // Points to the title of the last T segment. U and W lines add to it, and those that come
    // before a T are ignored because it is still null.
    TREZoTitulo* t = nullptr;
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        const std::string_view segmento = Campo(l, 14, 14);
        if (segmento == "T") {
            t = &b.AdicionarTitulo();
            const std::string codigo = Sub(l, 16, 17);
            t->OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(NumeroOu(codigo, 0));
            // The field mirrors the one written in segment P from position 38, with the check
            // digit at 47. The full form keeps nine characters with the digit, the short one the
            // seven digits before it.
            t->SetNossoNumero(b.LerNossoNumeroCompleto ? Sub(l, 39, 47) : Sub(l, 40, 46));
            t->SetCarteira(Sub(l, 58, 58) + Sub(l, 50, 51));
            DeLatin1(Sub(l, 59, 73), t->NumeroDocumento);
            // Picks day, month and the last two digits of the year, since this call reads a date
            // of six digits: 20052024 becomes 200524.
            t->SetVencimento(LerDataCNAB(Sub(l, 74, 75) + Sub(l, 76, 77) + Sub(l, 80, 81)));
            t->SetValorDocumento(LerValorLiquidacao(*t, Campo(l, 82, 96)));
            t->SeuNumero = rtl::Trim(DeLatin1(Sub(l, 106, 130)));
            const std::string pessoa = Sub(l, 133, 133);
            t->Sacado().Pessoa = pessoa == "1" ? pFisica : pessoa == "2" ? pJuridica : pOutras;
            t->Sacado().CNPJCPF = Sub(l, 134, 148);
            t->Sacado().NomeSacado = DeLatin1(Sub(l, 149, 188));
            t->ValorDespesaCobranca = LerValorCNAB(Campo(l, 199, 213));
            if (codigo == "06" || codigo == "09" || codigo == "17") t->CodigoLiquidacao = Sub(l, 214, 215);
            // Five reasons of two digits stand side by side from 214 to 223. Blank, zero or
            // non-numeric slots are skipped, and the code and text lists grow together so that
            // their indexes match. The first slot is also the settlement code when the movement is
            // 06, 09 or 17.
            for (int p = 214; p <= 222; p += 2) {
                const int m = NumeroOu(Sub(l, p, p + 1), 0);
                if (m == 0) continue;
                t->MotivoRejeicaoComando().Add(ZN(m, 2));
                t->DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t->OcorrenciaOriginal.Tipo, m));
            }
        } else if (segmento == "U" && t) {
            LerValoresSegmentoU(*t, l);
            if (LerNumeroCNAB(Campo(l, 138, 143)) != 0) t->DataOcorrencia = LerDataCNAB(Campo(l, 138, 145), false);
            if (LerNumeroCNAB(Campo(l, 146, 151)) != 0) t->DataCredito = LerDataCNAB(Campo(l, 146, 153), false);
        } else if (segmento == "W" && t) {
            const std::string m = Sub(l, 29, 30);
            // Unlike the slots of segment T, this reason has to be a number, as StrToInt raises an
            // error otherwise. It is converted before the lists are touched, so they keep the same
            // length. The text is chosen by the movement of this line, not by the one stored in
            // the title.
            const int codigo = rtl::StrToInt(m);
            t->MotivoRejeicaoComando().Add(m);
            t->DescricaoMotivoRejeicaoComando().Add(
                CodMotivoRejeicaoToDescricao(CodOcorrenciaToTipo(NumeroOu(Sub(l, 16, 17), 0)), codigo));
        }
    }
}

}  // namespace quarv::boleto
