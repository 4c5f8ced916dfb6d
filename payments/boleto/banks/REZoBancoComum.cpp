/*
 * Builds and reads the fixed-width CNAB records that boleto bank layouts exchange with banks, and
 * holds the code tables that several layouts share. On the way out, values are checked against
 * their field width, turned into padded text and joined into 240 or 400 column records. On the way
 * in, column ranges are cut from each line, converted and stored in the title or cedente object
 * the caller passes. Bank codes, internal occurrence types and descriptions are translated by
 * linear searches over constant tables where the first match wins, so row order matters when two
 * rows share a type. The functions keep no state of their own between calls; results go to return
 * values, caller objects or the caller's line list, and a value refused by a width check raises
 * EREZoBoleto.
 */
#include "payments/boleto/banks/REZoBancoComum.h"

#include <algorithm>

#include "payments/boleto/BoletoComum.h"
#include "platform/rtl/CalcDigito.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "payments/boleto/RelogioBoleto.h"

namespace quarv::boleto {

// Formats one number by building a record that consists of just that field, so single values
// follow the same formatting code as full records. The record is local, which is why its text can
// be moved out instead of copied.
std::string ZN(int64_t v, int n) {
    TRegistroCNAB r(n);
    r.Z(v, n);
    return std::move(r.Texto());
}

std::string ZT(std::string_view t, int n, char c) {
    TRegistroCNAB r(n);
    r.ZT(t, n, c);
    return std::move(r.Texto());
}

std::string XT(std::string_view utf8, int n) {
    TRegistroCNAB r(n);
    r.X(utf8, n);
    return std::move(r.Texto());
}

// Overwrites part of a finished record in place. posicao counts from 1 as in bank manuals, hence
// the -1: position 3 with "AB" turns "000000" into "00AB00". The value must end inside the record,
// otherwise the record grows and loses its fixed length.
void Sobrepor(std::string& registro, int posicao, const std::string& valor) {
    registro.replace(static_cast<size_t>(posicao - 1), valor.size(), valor);
}

// Left-aligns the text and fills the right side with zeros, the opposite of a normal numeric
// field: "12" with n = 5 gives "12000". Longer text keeps its first n characters, so "12345" with
// n = 3 gives "123". n must not be negative, because it is also used as an unsigned count in the
// append.
std::string EsquerdaZeros(std::string_view t, int n) {
    std::string r(t.substr(0, static_cast<size_t>(std::max(n, 0))));
    r.append(static_cast<size_t>(n) - r.size(), '0');
    return r;
}

// Owned copy of a column range, for callers that need a std::string rather than a view into the
// line. Both ends are inclusive and count from 1, so 14 to 14 is a single character.
std::string Sub(std::string_view l, int de, int ate) { return std::string(Campo(l, de, ate)); }

// Reads a number from a field with blanks around it and yields 0 when the text cannot be parsed,
// so a caller cannot tell an unreadable field from a real zero. Use NumeroOu when that difference
// matters. The limit of 18 digits keeps the direct path inside int64_t, whose maximum has 19
// digits.
int Inteiro(std::string_view s) {
    const std::string_view t = rtl::TrimView(s);
    // Plain digits, the usual field, read directly.
    if (t.size() <= 18 && rtl::IsDigits(t)) return static_cast<int>(LerNumeroCNAB(t));
    int64_t v;
    return rtl::TryStrToInt64(t, v) ? static_cast<int>(v) : 0;
}

// Reads an unsigned number of at most nine digits, a length whose largest value, 999999999, still
// fits an int. Signs, letters and longer numbers give senao, which lets the caller choose a marker
// such as -1 for "no valid code".
int NumeroOu(std::string_view s, int senao) {
    // Plain digits, the usual field, read in one pass.
    if (!s.empty() && s.size() < 10) {
        uint64_t v = 0;
        bool digitos = true;
        for (const char c : s) {
            // The unsigned subtraction lets one comparison reject characters on both sides of the
            // digits: a blank is 32 - 48, which wraps to 4294967280 and so is above 9. The loop
            // runs on after a bad character, which does no harm because v is used just when
            // digitos stayed true.
            const unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
            digitos &= d <= 9;
            v = v * 10 + d;
        }
        if (digitos) return static_cast<int>(v);
    }
    // Second chance for padded fields: " 12" fails the loop above because of the blank, is trimmed
    // to "12" here and returns 12, while "A1" still ends in senao.
    const std::string_view t = rtl::TrimView(s);
    return t.size() < 10 && rtl::IsDigits(t) ? static_cast<int>(LerNumeroCNAB(t)) : senao;
}

bool Em(int v, std::initializer_list<int> lista) { return std::find(lista.begin(), lista.end(), v) != lista.end(); }

// Fits a number held as text into n digits without losing significant ones. Surplus characters may
// be cut from the left just when they are zeros: "00123" with n = 4 becomes "0123", while "12345"
// with n = 4 throws. Shorter numbers go straight to the padding in ZT.
std::string NumeroEm(const std::string& numero, int n) {
    std::string d = numero;
    if (static_cast<int>(d.size()) > n) {
        const size_t excesso = d.size() - static_cast<size_t>(n);
        // The index of the first non-zero character must lie at or after the cut. For an all-zero
        // number the search returns npos, which is larger than any cut, so such a number is
        // shortened and not refused.
        if (d.find_first_not_of('0') < excesso)
            throw EREZoBoleto("Tamanho Máximo do Nosso Número é: " + std::to_string(n));
        d.erase(0, excesso);
    }
    return ZT(d, n);
}

// The width test comes before formatting so that an oversized value stops the file with the
// caller's message instead of reaching the record. ZN is reached just with values that CabeNoCampo
// accepted.
std::string ContagemEm(int64_t v, int n, const std::string& mensagem) {
    if (!CabeNoCampo(v, n)) throw EREZoBoleto(mensagem);
    return ZN(v, n);
}

// Adds the title's Nosso Número and the field name to the error, so the user can find the
// offending title in a large batch. The message text is built on each call, even when the value
// fits.
std::string NumeroNoCampo(int64_t v, int n, TREZoTitulo& t, const char* campo) {
    return ContagemEm(v, n, "[" + t.GetNossoNumero() + "] Valor de " + campo + " excede o tamanho do campo");
}

// Refusal reasons by bank code, with gaps at 78, 79 and 85 to 98; a search for those finds
// nothing. The array bound is written out: adding a row without raising it fails to compile, but
// removing a row without lowering it leaves a zeroed last row that would match code 0 with a null
// text. The same holds for the other tables here.
const TCodigoTexto kMotivosRecusaInstrucao[83] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O Banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador"},
    {15, "15-Título sacado contra orgão do Poder Público"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereco do cliente não informado /ECT/"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido ou não informado"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereco não informado"},
    {30, "30-Registro de título já liquidado"},
    {31, "31-Numero do bordero inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Numero da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão do título inválida"},
    {38, "38-Data do vencimento anterior a data da emissão do título"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP do sacado inválido /ECT/"},
    {43, "43-Codigo de unidade variavel incompativel com a data emissão do título"},
    {44, "44-Dados para debito ao sacado inválidos"},
    {45, "45-Carteira"},
    {46, "46-Convenio encerrado"},
    {47, "47-Título tem valor diverso do informado"},
    {48, "48-Motivo de baixa inválido para a carteira"},
    {49, "49-Abatimento a cancelar não consta do título"},
    {50, "50-Comando incompativel com a carteira"},
    {51, "51-Codigo do convenente inválido"},
    {52, "52-Abatimento igual ou maior que o valor do título"},
    {53, "53-Título já se encontra situação pretendida"},
    {54, "54-Título fora do prazo admitido para a conta 1"},
    {55, "55-Novo vencimento fora dos limites da carteira"},
    {56, "56-Título não pertence ao convenente"},
    {57, "57-Variação incompativel com a carteira"},
    {58, "58-Impossivel a transferencia para a carteira indicada"},
    {59, "59-Título vencido em transferencia para a carteira 51"},
    {60, "60-Título com prazo superior a 179 dias em transferencia para carteira 51"},
    {61, "61-Título já foi fichado para protesto"},
    {62, "62-Alteração da situação de debito inválida para o codigo de responsabilidade"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Título não passivel de debito/baixa - situação anormal"},
    {65, "65-Título com ordem de não protestar-não pode ser encaminhado a cartorio"},
    {66, "66-Número do documento do sacado (CNPJ/CPF) inválido"},
    {67, "66-Título/carne rejeitado"},
    {68, "68-Código/Data/Percentual de multa inválido"},
    {69, "69-Valor/Percentual de Juros Inválido"},
    {70, "70-Título já se encontra isento de juros"},
    {71, "71-Código de Juros Inválido"},
    {72, "72-Prefixo da Ag. cobradora inválido"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Cliente não cadastrado no CIOPE (Desconto/Vendor)"},
    {75, "75–Qtde. de dias do prazo limite p/ recebimento de título vencido inválido"},
    {76, "76–Titulo excluído automaticamente por decurso deprazo CIOPE (Desconto/Vendor)"},
    {77, "77–Titulo vencido transferido para a conta 1 – Carteira vinculada"},
    {80, "80-Nosso número inválido"},
    {81, "81-Data para concessão do desconto inválida"},
    {82, "82-CEP do sacado inválido"},
    {83, "83-Carteira/variação não localizada no cedente"},
    {84, "84-Título não localizado na existencia"},
    {99, "99-Outros motivos"}};
// Settlement reasons; 6 and 8 have no row, so BuscarTexto returns null for them and the caller has
// to supply a text.
const TCodigoTexto kMotivosLiquidacaoCobranca[7] = {{1, "01-Liquidação normal"},
                                                   {2, "02-Liquidação parcial"},
                                                   {3, "03-Liquidação por saldo"},
                                                   {4, "04-Liquidação com cheque a compensar"},
                                                   {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
                                                   {7, "07-Liquidação na apresentação"},
                                                   {9, "09-Liquidação em cartório"}};
// Code 0 is a real reason here. A caller that turns unreadable input into 0, as NumeroOu(m, 0)
// does, will therefore get the text of row 0 and not a miss.
const TCodigoTexto kMotivosEntradaCobranca[5] = {{0, "00-Por meio magnético"},
                                                {11, "11-Por via convencional"},
                                                {16, "16-Por alteração do código do cedente"},
                                                {17, "17-Por alteração da variação"},
                                                {18, "18-Por alteração de carteira"}};
// Write-off reasons. Codes 46 and 47 share one text, so the text cannot be used to get back to the
// code.
const TCodigoTexto kMotivosBaixaCobranca[13] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {18, "18-Por alteração de carteira"},
    {19, "19-Débito automático"},
    {31, "31-Liquidado anteriormente"},
    {32, "32-Habilitado em processo"},
    {33, "33-Incobrável por nosso intermédio"},
    {34, "34-Transferido para créditos em liquidação"},
    {46, "46-Por alteração da variação"},
    {47, "47-Por alteração da variação"},
    {51, "51-Acerto"},
    {90, "90-Baixa automática"},
};
const TCodigoTexto kMotivosTipoCobranca[2] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"}};

// Each row holds the bank code, the internal occurrence type and the text. Codes 3 and 99 both map
// to type 247, and searches by type stop at the first row, so 3 must stay ahead of 99 for that
// type to translate back to "03".
const TOcorrenciaBanco kOcorrenciasBradescoCorrespondente[27] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {99, 247, "03-Entrada Rejeitada"},
    {6, 205, "06-Liquidação normal"},
    {9, 120, "09-Baixado Automaticamente via Arquivo"},
    {10, 118, "10-Baixado conforme instruções da Agência"},
    {11, 284, "11-Em Ser - Arquivo de Títulos pendentes"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 207, "15-Liquidação em Cartório"},
    {16, 288, "16-Titulo Pago em Cheque - Vinculado"},
    {17, 206, "17-Liquidação após baixa ou Título não registrado"},
    {18, 95, "18-Acerto de Depositária"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
    {21, 93, "21-Acerto do Controle do Participante"},
    {22, 287, "22-Titulo com Pagamento Cancelado"},
    {23, 186, "23-Entrada do Título em Cartório"},
    {24, 192, "24-Entrada rejeitada por CEP Irregular"},
    {27, 126, "27-Baixa Rejeitada"},
    {28, 173, "28-Débito de tarifas/custas"},
    {30, 106, "30-Alteração de Outros Dados Rejeitados"},
    {32, 137, "32-Instrução Rejeitada"},
    {33, 227, "33-Confirmação Pedido Alteração Outros Dados"},
    {34, 251, "34-Retirado de Cartório e Manutenção Carteira"},
    {35, 174, "35-Desagendamento do débito automático"},
};

// Outgoing direction, from internal type to the two-character movement code. The code is text so
// that its leading zero survives when it is written.
const TTipoCodigo kMovimentosBradescoCorrespondente[9] = {
    {1, "02"}, {3, "04"}, {4, "05"}, {7, "06"}, {15, "08"}, {9, "09"}, {11, "18"}, {12, "19"}, {16, "31"}};
// Exact inverse of kMovimentosBradescoCorrespondente, for instance type 7 gives "06" there and
// code 6 gives type 7 here. A movement added to one table has to be added to the other, or it will
// not survive a round trip.
const TCodigoTipo kTiposRemessaBradescoCorrespondente[9] = {
    {2, 1}, {4, 3}, {5, 4}, {6, 7}, {8, 15}, {9, 9}, {18, 11}, {19, 12}, {31, 16}};

// Fallback text for a reason code that has no description. One-digit codes get a leading zero to
// match the table texts: 5 gives "05 - Outros Motivos", while 123 is left as it is.
std::string OutrosMotivos(int codigo) {
    return (codigo >= 0 && codigo < 10 ? "0" : "") + std::to_string(codigo) + " - Outros Motivos";
}

// The width check applies to the converted amount, so n has to leave room for the cents digits as
// well.
std::string CentavosNoCampo(rtl::Currency v, int n, TREZoTitulo& t, const char* campo) {
    return NumeroNoCampo(CentavosBoleto(v), n, t, campo);
}


// Gives the fine as a percentage whichever way the title stores it. With MultaValorFixo set,
// PercentualMulta holds an amount, which is related to the document value: 5.00 on a document of
// 250.00 is 5 * 100 / 250 = 2 percent. A document value of zero or less gives a rate of zero,
// which also avoids the division by zero.
rtl::Currency TaxaMultaTitulo(TREZoTitulo& t) {
    if (!t.MultaValorFixo) return t.PercentualMulta;
    const rtl::Currency documento = t.GetValorDocumento();
    return documento > 0 ? t.PercentualMulta * 100 / documento : rtl::Currency();
}

std::string CemVezesNoCampo(rtl::Currency v, int n, TREZoTitulo& t, const char* campo) {
    return NumeroNoCampo(CemVezes(v), n, t, campo);
}

// Strips punctuation before the field is filled, so a formatted document or postal code such as
// "12345-678" is written as digits and its separators take no columns.
std::string DigitosZT(std::string_view t, int n) { return ZT(rtl::SomenteNumeros(std::string(t)), n); }

// Joins all digits found in the text into one number, so a minus sign is dropped too: "-12" reads
// as 12. Text without digits, or with more than int64_t can hold, gives 0.
int64_t InteiroDeDigitos(const std::string& s) { return rtl::StrToInt64Def(rtl::SomenteNumeros(s), 0); }

// The separating blanks are added even when a part is empty, so a missing number leaves two blanks
// in a row. BrancosUnicos can tidy the result where that matters.
std::string EnderecoCompleto(const std::string& logradouro, const std::string& numero,
                             const std::string& complemento) {
    return logradouro + " " + numero + " " + complemento;
}

// Turns UTF-8 into plain printable ASCII in a Latin-1 buffer with one byte per character. The
// conversion has to come first, since in UTF-8 an accented letter takes two bytes and would shift
// the columns after it.
std::string SemAcentos(const std::string& utf8) {
    std::string s = RemoverAcentosLatin1(ParaLatin1(utf8));
    // Whatever is still outside 0x20 to 0x7E, including tabs and line breaks, becomes a blank and
    // is not removed, so the length stays the same and a stray line break cannot split a record.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = ' ';
    return s;
}

// Removes leading and trailing blanks and reduces inner runs to one: "  A  B " becomes "A B". Just
// the space character counts as a blank; tabs pass through unchanged.
std::string BrancosUnicos(std::string_view texto) {
    std::string r;
    for (char c : texto) {
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += c;
    }
    // One pop is enough, because the loop lets at most one blank stand at the end.
    if (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// Joins the title's message lines into one text. An empty line still adds its separator, and the
// final trim touches just the ends, so "A", "" and "B" give "A  B" with two blanks.
std::string MensagensUnidas(const TREZoTitulo& t) {
    std::string r;
    for (int i = 0; i < t.Mensagem().Count(); ++i) r += rtl::Trim(t.Mensagem()[i]) + " ";
    return rtl::Trim(r);
}

// Gatekeeper for the bank-specific part of the bar code: it returns the text unchanged or throws.
// Exactly 25 digits are needed because the 44-digit boleto bar code reserves that many for it; one
// more or less would shift the code. The message shows the rejected text and the title, which
// helps find the setting that produced it.
std::string CampoLivreConferido(std::string livre, TREZoTitulo& t) {
    if (livre.size() != 25 || !rtl::IsDigits(livre))
        throw EREZoBoleto("Campo livre do código de barras inválido para o título de Nosso Número " +
                          t.GetNossoNumero() + ": deve ter 25 dígitos (" + livre + ")");
    return livre;
}

// Walks a 240-column return file and pairs its detail segments. Segment T opens a new title
// through lerT, and the following U completes that same title through lerU, so the bank's order of
// T before U is relied on. The layout supplies both readers, since column positions differ from
// bank to bank.
void LerSegmentosTU(TREZoBoleto& b, const TLinhasRetorno& linhas, const TLerSegmento& lerT, const TLerSegmento& lerU) {
    TREZoTitulo* t = nullptr;
    // Skips the first and last lines, the file header and trailer. Writing the test as i + 1 <
    // size, not i < size - 1, keeps an empty list from wrapping around; files of two lines or
    // fewer yield no title.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 8, 8) != "3") continue;
        const std::string_view segmento = Campo(l, 14, 14);
        if (segmento == "T") {
            // The pointer is renewed with each T, so it refers to the title added last. It must
            // not be kept across another AdicionarTitulo, which may move the stored titles.
            t = &b.AdicionarTitulo();
            lerT(*t, l);
        } else if (segmento == "U" && t) {
            lerU(*t, l);
        }
    }
}

// Copies the header data of a 240-column return into the cedente. An exception from SetCNPJCPF
// leaves this function, unlike in CedenteDoRetorno400, and then the fields after it stay unset.
// CodigoCedente is the account plus its digit, so "12345" and "6" give "123456". Type "1" means a
// natural person, and any other value is taken as a company.
void CedenteDoRetorno240(TREZoCedente& c, const std::string& nome, const std::string& documento,
                         const std::string& agencia, const std::string& conta, const std::string& contaDigito,
                         std::string_view tipo) {
    c.Nome = nome;
    c.SetCNPJCPF(documento);
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
    c.CodigoCedente = conta + contaDigito;
    c.SetTipoInscricao(tipo == "1" ? pFisica : pJuridica);
}

void CedenteDoRetorno400(TREZoCedente& c, const std::string& nome, const std::string& documento,
                         const std::string& agencia, const std::string& conta, const std::string& contaDigito) {
    // A document number that the setter rejects does not stop the import: the exception is
    // swallowed here and the name, branch and account below are still filled in.
    try {
        c.SetCNPJCPF(documento);
    } catch (const rtl::Exception&) {
    }
    c.Nome = nome;
    c.SetAgencia(agencia);
    c.AgenciaDigito = "0";
    c.SetConta(conta);
    c.ContaDigito = contaDigito;
}

// Both dates are written just when a valid one was read, so a blank or zero date in the U segment
// does not erase what the title already has.
void LerDatasSegmentoU(TREZoTitulo& t, std::string_view l) {
    if (const rtl::TDateTime d = LerDataCNAB(Campo(l, 138, 145), false); d > 0) t.DataOcorrencia = d;
    if (const rtl::TDateTime d = LerDataCNAB(Campo(l, 146, 153), false); d > 0) t.DataCredito = d;
}

// Reads five two-character reason codes starting at column de: with de = 214 they sit at 214, 216,
// 218, 220 and 222. The title's OcorrenciaOriginal.Tipo must be set beforehand, because the same
// code has different descriptions for different occurrence types.
void LerMotivosSegmentoT(TREZoBancoClass& layout, TREZoTitulo& t, std::string_view l, int de) {
    for (int p = de; p <= de + 8; p += 2) {
        const std::string m = Sub(l, p, p + 1);
        if (rtl::Trim(m).empty()) continue;
        // Code and description are added as a pair, which keeps both lists aligned by index. The
        // raw code is stored even when it is not numeric; its description is then looked up as
        // reason 0.
        t.MotivoRejeicaoComando().Add(m);
        t.DescricaoMotivoRejeicaoComando().Add(layout.CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, NumeroOu(m, 0)));
    }
}

// Reads eight adjacent amounts of 15 columns each, which together cover columns 18 to 137 without
// a gap. The dates handled by LerDatasSegmentoU begin right after, at 138. Each amount is
// overwritten, with no check for an empty field.
void LerValoresSegmentoU(TREZoTitulo& t, std::string_view l) {
    t.ValorMoraJuros = LerValorCNAB(Campo(l, 18, 32));
    t.ValorDesconto = LerValorCNAB(Campo(l, 33, 47));
    t.ValorAbatimento = LerValorCNAB(Campo(l, 48, 62));
    t.ValorIOF = LerValorCNAB(Campo(l, 63, 77));
    t.ValorPago = LerValorLiquidacao(t, Campo(l, 78, 92));
    t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 93, 107));
    t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 108, 122));
    t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 123, 137));
}

// Five adjacent amounts of 13 columns each, from 228 to 292. They stand apart from
// LerTituloRetorno400Bradesco so that other 400-column layouts with the same block can reuse them.
void LerValoresRetorno400(TREZoTitulo& t, std::string_view l) {
    t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
    t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
    t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
    t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
    t.ValorOutrosCreditos = LerValorCNAB(Campo(l, 280, 292));
}

// Fills a title from one 400-column detail line in the Bradesco arrangement. The occurrence type
// and its reasons are not read here, so the calling layout has to take care of them.
void LerTituloRetorno400Bradesco(TREZoTitulo& t, std::string_view l) {
    DeLatin1(Campo(l, 38, 62), t.SeuNumero);
    DeLatin1(Campo(l, 117, 126), t.NumeroDocumento);
    t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116), false);
    // A day of "00" marks a title without a due date; in that case the title keeps the date it
    // had.
    if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152), false));
    t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
    t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
    t.ValorOutrasDespesas = LerValorCNAB(Campo(l, 189, 201));
    t.ValorIOF = LerValorCNAB(Campo(l, 215, 227));
    LerValoresRetorno400(t, l);
    t.SetNossoNumero(Campo(l, 71, 81));
    t.SetCarteira(Campo(l, 22, 24));
    // A field of zeros means nothing has been credited yet, and DataCredito is then left
    // untouched.
    if (LerNumeroCNAB(Campo(l, 296, 301)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 296, 301), false);
}

// Computes the check digit with weights up to 7. The calculator is shared by the caller, so it is
// reset before the limit and document are set; it keeps this configuration afterwards, and the
// next user must reset it too. The digit is 11 minus the remainder: remainder 5 gives "6".
// Remainders 1 and 0 would give 10 and 11, two characters, so they become "P" and "0" and the
// result stays one column wide.
std::string DigitoModulo11Bradesco(rtl::TREZoCalcDigito& calculo, const std::string& documento) {
    calculo.Reset();
    calculo.MultiplicadorFinal = 7;
    calculo.Documento = documento;
    calculo.Calcular();
    const int r = calculo.ModuloFinal();
    return r == 1 ? "P" : r == 0 ? "0" : std::to_string(11 - r);
}

namespace {

// Returns a pointer into the table itself, so it is valid as long as the table is and must not be
// freed. Null means the code has no row.
const TOcorrenciaBanco* PorCodigo(std::span<const TOcorrenciaBanco> l, int codigo) {
    for (const auto& e : l)
        if (e.codigo == codigo) return &e;
    return nullptr;
}

// Several codes may share a type; the row listed first then decides which code the type translates
// to.
const TOcorrenciaBanco* PorTipo(std::span<const TOcorrenciaBanco> l, TREZoTipoOcorrencia tipo) {
    for (const auto& e : l)
        if (e.tipo == tipo) return &e;
    return nullptr;
}

}  // namespace

// Looks in the bank's own rows for the format first and falls back to the shared rows, so an own
// row overrides a shared one with the same code. When neither has the code, tipo keeps the
// caller's value, so a default can be set before the call.
bool TTabelaOcorrencias::Tipo(TREZoLayoutRemessa formato, int codigo, TREZoTipoOcorrencia& tipo) const {
    const TOcorrenciaBanco* e = PorCodigo(proprios(formato), codigo);
    if (!e) e = PorCodigo(comuns(formato), codigo);
    if (e) tipo = e->tipo;
    return e != nullptr;
}

// Reverse of Tipo with the same precedence, but matched on the type. An own row wins even if it
// carries a different code from the shared row. On false, codigo is left unchanged.
bool TTabelaOcorrencias::Codigo(TREZoLayoutRemessa formato, TREZoTipoOcorrencia tipo, int& codigo) const {
    const TOcorrenciaBanco* e = PorTipo(proprios(formato), tipo);
    if (!e) e = PorTipo(comuns(formato), tipo);
    if (e) codigo = e->codigo;
    return e != nullptr;
}

// Null stands for an unknown code; the caller has to test it before building a string from it.
const char* TTabelaOcorrencias::Texto(TREZoLayoutRemessa formato, int codigo) const {
    const TOcorrenciaBanco* e = PorCodigo(proprios(formato), codigo);
    if (!e) e = PorCodigo(comuns(formato), codigo);
    return e ? e->texto : nullptr;
}

// Uppercase reasons for codes 1 to 68 without gaps. The texts carry no code prefix, unlike those
// in kMotivosRejeicao240, so a caller that wants the number shown must add it.
const TCodigoTexto kMotivosRecusa240Maiusculas[68] = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {2, "CODIGO DO REGISTRO DETALHE INVALIDO"},
    {3, "CODIGO DE SEGMENTO INVALIDO"},
    {4, "CODIGO DE MOVIMENTO NÃO PERMITIDO PARA CARTEIRA"},
    {5, "CODIGO DE MOVIMENTO INVALIDO"},
    {6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {7, "AGENCIA/CONTA/DV INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {10, "CARTEIRA INVALIDA"},
    {11, "FORMA DE CADASTRAMENTO DE TITULO INVALIDA"},
    {12, "TIPO DE DOCUMENTO INVALIDO"},
    {13, "IDENTIFICAÇÃO DA EMISSAO DE BOLETA INVALIDA"},
    {14, "IDENTIFICAÇÃO DA DISTRIBUIÇAO DA BOLETA INVALIDA"},
    {15, "CARACTERISTICAS DA COBRANÇA INCOMPATIVEIS"},
    {16, "DATA DE VENCIMENTO INVALIDA"},
    {17, "DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO"},
    {18, "VENCIMENTO FORA DO PRAZO DE OPERAÇÃO"},
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {20, "VALOR DO TITULO INVALIDO"},
    {21, "ESPECIE DO TITULO INVALIDO"},
    {22, "ESPECIE DO TITULO NAO PERMITIDO PARA A CARTEIRA"},
    {23, "ACEITE INVALIDO"},
    {24, "DATA DA EMISSÃO INVALIDA"},
    {25, "DATA DA EMISSÃO POSTERIOR A DATA DE ENTRADA"},
    {26, "CODIGO DE JUROS E MORA INVALIDO"},
    {27, "VALOR/TAXA JUROS INVALIDO"},
    {28, "CODIGO DO DESCONTO INVALIDO"},
    {29, "VALOR DO DESCONTO MAIOR OU IGUAL VALOR DO TITULO"},
    {30, "DESCONTO A CONCEDER NAO CONFERE"},
    {31, "CONCESSÃO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR"},
    {32, "VALOR DO IOF INVALIDO"},
    {33, "VALOR DO ABATIMENTO INVALIDO"},
    {34, "VALOR DO ABATIMENTO MAIOR OU IGUAL AO TITULO"},
    {35, "VALOR A CONCEDER NAO CONFERE"},
    {36, "CONCESSÃO DE ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR"},
    {37, "CODIGO PARA PROTESTO INVALIDO"},
    {38, "PRAZO PARA PROTESTO INVALIDO"},
    {39, "PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO"},
    {40, "TITULO COM ORDEM DE PROTESTO EMITIDA"},
    {41, "PEDIDO CANCELAMENTO/SUSTAÇÃO PARA TITULO SEM INSTRUÇÃO DE PROTESTO"},
    {42, "CODIGO PARA BAIXA/DEVOLUÇÃO INVALIDO"},
    {43, "PRAZO PARA BAIXA/DEVOLUÇÃO INVALIDO"},
    {44, "CODIGO DA MOEDA INVALIDO"},
    {45, "NOME DO SACADO NAO INFORMADO"},
    {46, "TIPO/NUMERO DE INSCRIÇÃO DO SACADO INVALIDO"},
    {47, "ENDEREÇO DO SACADO NÃO INFORMADO"},
    {48, "CEP INVALIDO"},
    {49, "CEP SEM PRAÇA DE COBRANÇA (NAO LOCALIZADO)"},
    {50, "CEP REFERENTE A UM BANCO CORRESPODENTE"},
    {51, "CEP INCOMPATIVEL COM A UNIDADE DA FEDERAÇÃO"},
    {52, "UNIDADE DA FEDERAÇÃO INVALIDA"},
    {53, "TIPO/NUMERO INSCRIÇÃO DO SACADOR/AVALISTA INVALIDO"},
    {54, "SACADOR AVALISTA NAO INFORMADO"},
    {55, "NOSSO NUMERO NO BANCO CORRESPODENTE NAO INFORMADO"},
    {56, "CODIGO DO BANCO CORRESPODENTE NAO INFORMADO"},
    {57, "CODIGO DA MULTA INVALIDO"},
    {58, "DATA DA MULTA INVALIDA"},
    {59, "VALOR PERCENTUAL DA MULTA INVALIDA"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {61, "ALTERAÇÃO DA AGÊNCIA COBRADORA DV INVALIDO"},
    {62, "TIPO IMPRESSÃO INVALIDA"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {64, "NUMERO LINHA INVALIDO"},
    {65, "CODIGO BANCO PARA DEBITO INVALIDO"},
    {66, "AGENCIA / CC /DV PARA DEBITO INVALIDO"},
    {67, "DADOS PARA DEBITO INCOMPATIVEL COM A IDENTIFICACAO DA EMISSAO DO BOLETO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
};
// Tariff reasons for the same codes 1 to 20 as kMotivosTarifasCobranca, again in uppercase and
// without the code in front.
const TCodigoTexto kMotivosTarifa240Maiusculas[20] = {
    {1, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {3, "TARIFA DE SUSTAÇÃO"},
    {4, "TARIFA DE PROTESTO"},
    {5, "TARIFA DE OUTRAS INSTRUÇOES"},
    {6, "TARIFA DE OUTRAS OCORRENCIAS"},
    {7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {8, "CUSTAS DE PROTESTO"},
    {9, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {10, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {11, "CUSTAS DE EDITAL"},
    {12, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {13, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {14, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {15, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {16, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {17, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {18, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {19, "TARIFA SOBRE ARQUIVO MENSAL"},
    {20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
};
// Rejection reasons 1 to 95 without gaps, each text starting with its own code, so it can be shown
// as it stands with no number added.
const TCodigoTexto kMotivosRejeicao240[95] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Detalhe Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código de Movimento Não Permitido para Carteira"},
    {5, "05-Código de Movimento Inválido"},
    {6, "06-Tipo/Número de Inscrição do Cedente Inválidos"},
    {7, "07-Agência/Conta/DV Inválido"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Forma de Cadastramento do Título Inválido"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identificação da Emissão do Boleto Inválida"},
    {14, "14-Identificação da Distribuição do Boleto Inválida"},
    {15, "15-Características da Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior a Data de Emissão"},
    {18, "18-Vencimento Fora do Prazo de Operação"},
    {19, "19-Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior a Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Valor a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Sacado Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválidos"},
    {47, "47-Endereço do Sacado Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado"},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Número da Linha Inválido"},
    {65, "65-Código do Banco para Débito Inválido"},
    {66, "66-Agência/Conta/DV para Débito Inválido"},
    {67, "67-Dados para Débito incompatível com a Identificação da Emissão do Bloqueto"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Sacado Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Cedente Não Autorizado pelo Sacado"},
    {72, "72-Débito Não Agendado - Cedente Não Participa da Modalidade Débito Automático"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "74-Débito Não Agendado - Data Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválido"},
    {80, "80-Data do Desconto Inválida"},
    {81, "81-Tentativas de Débito Esgotadas - Baixado"},
    {82, "82-Tentativas de Débito Esgotadas - Pendente"},
    {83, "83-Limite Excedido"},
    {84, "84-Número Autorização Inexistente"},
    {85, "85-Título com Pagamento Vinculado"},
    {86, "86-Seu Número Inválido"},
    {87, "87-e-mail/SMS enviado"},
    {88, "88-e-mail Lido"},
    {89, "89-e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto"},
    {90, "90-e-mail devolvido - caixa postal cheia"},
    {91, "91-e-mail/número do celular do sacado não informado"},
    {92, "92-Sacado optante por Bloqueto Eletrônico - e-mail não enviado"},
    {93, "93-Código para emissão de bloqueto não permite envio de e-mail"},
    {94, "94-Código da Carteira inválido para envio e-mail."},
    {95, "95-Contrato não permite o envio de e-mail"},
};
// Shared by settlement and write-off, with no rows for 16 to 29. A code here means something quite
// different from the same code in the rejection table (8 is a notary settlement here and an
// invalid Nosso Número there), so the occurrence type must choose the table first.
const TCodigoTexto kMotivosLiquidacaoBaixa240[23] = {
    {1, "01-Por Saldo"},
    {2, "02-Por Conta"},
    {3, "03-Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"},
    {6, "06-Por Meio Eletrônico"},
    {7, "07-Após Feriado Local"},
    {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"},
    {10, "10-Comandada Cliente Arquivo"},
    {11, "11-Comandada Cliente On-line"},
    {12, "12-Decurso Prazo - Cliente"},
    {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
    {15, "15-Título Excluído"},
    {30, "30-Liquidação no Guichê de Caixa em Cheque"},
    {31, "31-Liquidação em banco correspondente"},
    {32, "32-Liquidação Terminal de Auto-Atendimento"},
    {33, "33-Liquidação na Internet (Home banking)"},
    {34, "34-Liquidado Office Banking"},
    {35, "35-Liquidado Correspondente em Dinheiro"},
    {36, "36-Liquidado Correspondente em Cheque"},
    {37, "37-Liquidado por meio de Central de Atendimento (Telefone)"},
};

const TCodigoTexto kMotivosTarifasCobranca[20] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Tarifa Sobre Devolução de Título Vencido"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Tarifa Sobre Rateio de Crédito"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Tarifa Sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

// Returns the first text for the code, or null when there is none. Null is deliberate information
// for the caller, which can then use its own fallback, such as OutrosMotivos.
const char* BuscarTexto(std::span<const TCodigoTexto> lista, int codigo) {
    for (const auto& e : lista)
        if (e.codigo == codigo) return e.texto;
    return nullptr;
}

// Two-step search: the occurrence type selects a group of reasons, then the code is searched
// within it. A group may serve two types through outroTipo. The search ends at the first group
// that matches the type, even if the code is missing there, so the reasons for one type must not
// be split over two groups.
const char* BuscarMotivo(std::span<const TMotivosOcorrencia> tabela, TREZoTipoOcorrencia tipo, int codigo) {
    for (const auto& g : tabela)
        if (g.tipo == tipo || g.outroTipo == tipo) return BuscarTexto(g.motivos, codigo);
    return nullptr;
}

// Unknown codes are reported as "other occurrences" and not as an error, so a code the bank adds
// later does not stop the reading of a return file.
TREZoTipoOcorrencia TipoDaOcorrencia(std::span<const TOcorrenciaBanco> lista, int codigo) {
    for (const auto& o : lista)
        if (o.codigo == codigo) return o.tipo;
    return oc::toRetornoOutrasOcorrencias;
}

// Gives the two-digit code of the first row with this type: with
// kOcorrenciasBradescoCorrespondente, type 205 gives "06". An unknown type gives "02", which looks
// like a regular code, so the caller cannot detect the miss from the result.
std::string CodigoDaOcorrencia(std::span<const TOcorrenciaBanco> lista, TREZoTipoOcorrencia tipo) {
    for (const auto& o : lista)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return "02";
}

// Goes from type to code and then from code to text, so it inherits the "02" fallback: an unknown
// type gets the text of row 2 if the table has one. In a table without code 2, such as
// kOcorrencias400CaixaSicob, the result is an empty string.
std::string DescricaoDaOcorrencia(std::span<const TOcorrenciaBanco> lista, TREZoTipoOcorrencia tipo) {
    const int codigo = NumeroOu(CodigoDaOcorrencia(lista, tipo), 0);
    for (const auto& o : lista)
        if (o.codigo == codigo) return o.texto ? o.texto : "";
    return {};
}

// The caller chooses what an unsupported type becomes; senao is returned as the same pointer, so
// it has to outlive the use of the result.
const char* CodigoDoTipo(std::span<const TTipoCodigo> lista, TREZoTipoOcorrencia tipo, const char* senao) {
    for (const auto& e : lista)
        if (e.tipo == tipo) return e.codigo;
    return senao;
}

// Counterpart of CodigoDoTipo for reading a movement code back, again with a default chosen by the
// caller.
TREZoTipoOcorrencia TipoDoCodigo(std::span<const TCodigoTipo> lista, int codigo, TREZoTipoOcorrencia senao) {
    for (const auto& e : lista)
        if (e.codigo == codigo) return e.tipo;
    return senao;
}

// Each type occurs once in this table, so a code and its type translate into each other in both
// directions without loss.
const TOcorrenciaBanco kOcorrencias240CrediSISBTG[24] = {
    {2, 246, "02 – Entrada confirmada"},
    {3, 247, "03 – Entrada Rejeitada"},
    {4, 292, "04 – Transferência de Carteira/Entrada"},
    {5, 291, "05 – Transferência de Carteira/Baixa"},
    {6, 205, "06 – Liquidação"},
    {9, 113, "09 – Baixa"},
    {11, 284, "11 – Títulos em Carteira (em ser)"},
    {12, 92, "12 – Confirmação Recebimento Instrução de Abatimento"},
    {13, 91, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, 295, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"},
    {15, 117, "15 – Franco de Pagamento"},
    {17, 211, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
    {19, 241, "19 – Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, 190, "23 – Remessa a Cartório"},
    {24, 251, "24 – Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25 – Protestado e Baixado"},
    {26, 202, "26 – Instrução Rejeitada"},
    {27, 109, "27 – Confirmação do Pedido de Alteração de Outros Dados"},
    {28, 173, "28 – Débito de Tarifas/Custas"},
    {29, 217, "29 – Ocorrências do Sacado"},
    {30, 100, "30 – Alteração de Dados Rejeitada"},
    {44, 133, "44 – Título pago com cheque devolvido"},
    {50, 134, "50 – Título pago com cheque pendente de compensação"},
};

// Codes 24 and 97 share type 226. Searching by that type finds 24 first, so moving row 97 above it
// would change the code that is returned.
const TOcorrenciaBanco kOcorrencias400AmazoniaCrediSIS[35] = {
    {2, 246, "02-Confirmação de Entrada de Título"},
    {5, 211, "05-Liquidado sem registro"},
    {6, 205, "06-Liquidação Normal"},
    {7, 209, "07-Liquidação por Conta"},
    {8, 210, "08-Liquidação por Saldo"},
    {10, 128, "10-Baixa Solicitada"},
    {11, 284, "11-Titulos em Ser"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Alteração de Vencimento do Titulo"},
    {15, 207, "15-Liquidação em Cartório"},
    {16, 143, "16-Confirmação de alteração de juros de mora"},
    {19, 241, "19-Confirmação de recebimento de instruções para protesto"},
    {20, 165, "20-Débito em Conta"},
    {21, 216, "21-Alteração do Nome do Sacado"},
    {22, 187, "22-Alteração do Endereço do Sacado"},
    {23, 190, "23-Indicação de encaminhamento a cartório"},
    {24, 226, "24-Sustar Protesto"},
    {25, 204, "25-Dispensar Juros"},
    {28, 214, "28-Manutenção de titulo vencido"},
    {31, 176, "31-Conceder desconto"},
    {32, 175, "32-Não conceder desconto"},
    {33, 177, "33-Retificar desconto"},
    {34, 110, "34-Alterar data para desconto"},
    {35, 229, "35-Cobrar multa"},
    {36, 239, "36-Dispensar multa"},
    {37, 182, "37-Dispensar indexador"},
    {38, 183, "38-Dispensar prazo limite para recebimento"},
    {39, 111, "39-Alterar prazo limite para recebimento"},
    {44, 133, "44-Título pago com cheque devolvido"},
    {46, 134, "46-Título pago com cheque, aguardando compensação"},
    {72, 280, "72-Alteração de tipo de cobrança"},
    {96, 179, "96-Despesas de Protesto"},
    {97, 226, "97-Despesas de Sustação de Protesto"},
    {98, 162, "98-Débito de Custas Antecipadas"},
};

// Rows for both banks. Type 246 stands for a confirmed entry and 247 for a rejected one, as in the
// other occurrence tables; the numbers must agree between tables, because code elsewhere in this
// unit compares types directly.
const TOcorrenciaBanco kOcorrenciasBaneseBanestes[32] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {4, 292, "04-Transferência de Carteira - Entrada"},
    {5, 291, "05-Transferencia Carteira - Baixa"},
    {6, 205, "06-Liquidação"},
    {7, 238, "07-Confirmação do Recebimento da Instrução de Desconto"},
    {8, 236, "08-Confirmação do Recebimento do Cancelamento do Desconto"},
    {9, 116, "09-Baixa"},
    {11, 284, "11-Título em Carteira(Em Ser)"},
    {12, 92, "12-Confirmação do Recebimento de Instruções de Abatimento"},
    {13, 91, "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"},
    {14, 295, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"},
    {17, 206, "17-Liquidação após Baixa ou Liquidação de Título não Registrado"},
    {19, 241, "19-Confirmação de Recebimento de Instrução de Protesto"},
    {20, 242, "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"},
    {21, 252, "21-Solicitação de Segunda Via de Instrumento de Protesto"},
    {22, 253, "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"},
    {23, 186, "23-Remessa a Cartório"},
    {24, 201, "24-Retirada de Cartório e Manutenção em Carteira"},
    {25, 124, "25-Protestado e Baixado"},
    {26, 202, "26-Instrução Rejeitada"},
    {27, 161, "27-Confirmação do Pedido de Alteração Outros Dados"},
    {28, 173, "28-Débito de Tarifas/Custas"},
    {30, 100, "30-Alteração de Outros Dados Rejeitada"},
    {40, 108, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"},
    {42, 227, "42-Confirmação da Alteração dos Dados do Sacado"},
    {43, 112, "43-Confirmação da Alteração dos Dados do Sacador Avalista"},
    {51, 282, "51-Título DDA Reconhecido pelo Sacado"},
    {52, 281, "52-Título DDA Não Reconhecido pelo Sacado"},
    {53, 283, "53-Título DDA Recusado pela CIP"},
    {98, 223, "98-Instrução de Protesto Processada"},
    {99, 249, "99-Remessa Rejeitada"},
};
// Extra rows for the 240-column format. Neither their codes nor their types appear in
// kOcorrenciasBaneseBanestes, so the two tables can be searched in either order with the same
// result.
const TOcorrenciaBanco kOcorrenciasBaneseBanestes240[4] = {
    {29, 217, "29-Ocorrência do Sacado"},
    {33, 94, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"},
    {34, 131, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"},
    {35, 174, "35-Confirmação do Cancelamento do Débito Automático Agendado"},
};

// For the 240-column format, and not interchangeable with the 400-column table below: code 3 is a
// rejected entry here and a granted rebate there, and a confirmed entry is 2 here but 1 there.
const TOcorrenciaBanco kOcorrencias240CaixaSicob[17] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {4, 292, "04-Transferência de Carteira/Entrada"},
    {5, 291, "05-Transferência de Carteira/Baixa"},
    {6, 205, "06-Liquidação"},
    {9, 116, "09-Baixa"},
    {12, 237, "12-Confirmação Recebimento Instrução de Abatimento"},
    {13, 235, "13-Confirmação Recebimento Instrução de Cancelamento Abatimento"},
    {14, 233, "14-Confirmação Recebimento Instrução Alteração de Vencimento"},
    {19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
    {20, 242, "20-Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"},
    {23, 186, "23-Remessa a Cartório"},
    {26, 202, "26-Instrução Rejeitada"},
    {27, 109, "27-Confirmação do Pedido de Alteração de Outros Dados"},
    {28, 173, "28-Débito de Tarifas/Custas"},
    {30, 106, "30-Alteração de Dados Rejeitada"},
    {45, 227, "45-Alteração de Dados"},
};
// The 400-column codes follow a numbering of their own, with 99 as the rejection. The file format
// has to be known before a code is looked up.
const TOcorrenciaBanco kOcorrencias400CaixaSicob[23] = {
    {1, 246, "01-Entrada Confirmada"},
    {3, 92, "03-Abatimento Concedido"},
    {4, 91, "04-Abatimento Cancelado"},
    {5, 295, "05-Vencimento Alterado"},
    {6, 109, "06-Uso da Empresa Alterado"},
    {7, 222, "07-Prazo de Protesto Alterado"},
    {8, 221, "08-Prazo de Devolução Alterado"},
    {9, 161, "09-Alteração Confirmada"},
    {10, 107, "10-Alteração com Reemissão de Bloqueto Confirmada"},
    {20, 284, "20-Em Ser"},
    {21, 205, "21-Liquidação"},
    {22, 207, "22-Liquidação em Cartório"},
    {23, 119, "23-Baixa por Devolução"},
    {25, 124, "25-Baixa por Protesto"},
    {26, 186, "26-Título Enviado para Cartório"},
    {27, 226, "27-Sustação de Protesto"},
    {28, 198, "28-Estorno de Protesto"},
    {29, 225, "29-Estorno de Sustação de Protesto"},
    {30, 227, "30-Alteração de Título"},
    {31, 258, "31-Tarifa sobre Título Vencido"},
    {32, 219, "32-Outras Tarifas de Alteração"},
    {33, 196, "33-Estorno de Baixa / Liquidação"},
    {99, 247, "99-Rejeição do Título"},
};

// Code 99 is notary costs here, while kOcorrenciasBradescoCorrespondente uses it for a rejected
// entry, so a code has no meaning without its table.
const TOcorrenciaBanco kOcorrenciasC6Pefisa[29] = {
    {2, 246, "02-Entrada Confirmada"},
    {3, 247, "03-Entrada Rejeitada"},
    {4, 99, "04-Alteração de Dados (Entrada)"},
    {5, 98, "05-Alteração de Dados (Baixa)"},
    {6, 205, "06-Liquidação Normal"},
    {7, 206, "07-Liquidação após Baixa"},
    {8, 207, "08-Liquidação em Cartório"},
    {9, 127, "09-Baixa Simples"},
    {10, 120, "10-Baixa comandada do cliente arquivo"},
    {12, 92, "12-Abatimento Concedido"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 126, "15-Baixa rejeitada"},
    {16, 202, "16-Instrução rejeitada"},
    {17, 100, "17-Alterações de dados rejeitados"},
    {19, 241, "19-Confirma instrução de protesto"},
    {20, 242, "20-Confirma instruão de sustação de protesto"},
    {23, 186, "23-Protesto enviado a cartório"},
    {32, 124, "32-Baixa por ter sido protestado"},
    {35, 97, "35-Alegações do sacado"},
    {36, 156, "36-Custas de Edital"},
    {37, 160, "37-Custas de sustação judicial"},
    {65, 134, "65-Pagamento com Cheque - Aguardando compensação"},
    {69, 133, "69-Cancelamento de Liquidação por Cheque Devolvido"},
    {75, 208, "75-Pagamento Parcial"},
    {90, 201, "90-Instrução de Protesto Rejeitada"},
    {95, 109, "95-Troca Uso Empresa"},
    {96, 263, "96-Emissão Extrato Mov. Carteira"},
    {99, 158, "99-Custas de protesto"},
};

// Movement codes by internal type. Type 10 is "18" here but "11" in kMovimentos240CitiBTG, so the
// two tables cannot be merged.
const TTipoCodigo kMovimentosIndustrialPine[8] = {{1, "02"}, {3, "04"}, {4, "05"},  {7, "06"},
                                                  {9, "09"}, {10, "18"}, {26, "10"}, {38, "47"}};

// Smaller set of movements: a type without a row, such as 4, takes the default passed to
// CodigoDoTipo.
const TTipoCodigo kMovimentos240CitiBTG[6] = {{1, "02"}, {3, "04"}, {5, "07"}, {7, "06"}, {9, "09"}, {10, "11"}};

// Anything other than the two known kinds of person is written as "9", so the column is filled in
// each case.
std::string TipoPessoa240(TREZoPessoa p) { return p == pFisica ? "1" : p == pJuridica ? "2" : "9"; }

// Builds the batch trailer and the file trailer for a file with a single batch, joined by a line
// break and with none at the end. banco must be exactly three characters, since it is written as
// it comes and each record must total 240 columns.
std::string Trailers240ComTotal(const char* banco, int registrosLote, int titulosLote, rtl::Currency total) {
    TRegistroCNAB l(240);
    // registrosLote counts the records between batch header and batch trailer, and the batch total
    // includes those two as well: 6 records are written as 8.
    l.L(banco).L("0001").L("5").Brancos(9).Z(registrosLote + 2, 6).Z(titulosLote, 6);
    l.Valor(total, 17).Zeros(69).Brancos(125);
    TRegistroCNAB a(240);
    // The file total adds the file header and file trailer too, hence + 4: the same 6 records
    // become 10. The "000001" before it is the number of batches, so a second batch would need
    // changes here.
    a.L(banco).L("9999").L("9").Brancos(9).L("000001").Z(registrosLote + 4, 6).L("000000").Brancos(205);
    return l.Texto() + "\r\n" + a.Texto();
}

// Codes 96, 97 and 98 share type 169 and one text that names all three, so the description found
// by type is right for each of them, though the single code cannot be recovered from it.
const TOcorrenciaBanco kOcorrenciasOriginalIndustrial[24] = {
    {1, 322, "01-Confirma Entrada Título na CIP"},
    {2, 246, "02–Entrada Confirmada"},
    {3, 247, "03–Entrada Rejeitada"},
    {5, 161, "05-Campo Livre Alterado"},
    {6, 205, "06-Liquidação Normal"},
    {8, 207, "08-Liquidação em Cartório"},
    {9, 113, "09-Baixa Automática"},
    {10, 125, "10-Baixa por ter sido liquidado"},
    {12, 92, "12-Confirma Abatimento"},
    {13, 91, "13-Abatimento Cancelado"},
    {14, 295, "14-Vencimento Alterado"},
    {15, 126, "15-Baixa Rejeitada"},
    {16, 202, "16-Instrução Rejeitadas"},
    {19, 201, "19-Confirma Recebimento de Ordem de Protesto"},
    {20, 201, "19-Confirma Recebimento de Ordem de Protesto"},
    {22, 108, "22-Seu número alterado"},
    {23, 186, "23-Título enviado para cartório"},
    {24, 240, "24-Confirma recebimento de ordem de não protestar"},
    {40, 173, "40-Tarifa de Entrada (debitada na Liquidação)"},
    {43, 124, "43-Baixado por ter sido protestado"},
    {96, 169, "96, 97 e 98-Tarifas - Mês Anterior"},
    {97, 169, "96, 97 e 98-Tarifas - Mês Anterior"},
    {98, 169, "96, 97 e 98-Tarifas - Mês Anterior"},
    {99, 172, "99-Tarifa Sobre Instruções de Protesto/Sustação – Mês Anterior"},
};

// Describes a reason for rejected write-offs (126), rejected instructions (202) and rejected
// entries (247); any other type gives an empty string. Table codes are text because banks also use
// letters in them.
std::string MotivoDosRecusados(std::span<const TMotivoTipo> tabela, TREZoTipoOcorrencia tipo,
                               const std::string& motivo) {
    if (tipo != 126 && tipo != 202 && tipo != 247) return {};
    const std::string m = rtl::Trim(motivo);
    const bool numero = !m.empty() && rtl::IsDigits(m);
    // Numeric reasons are brought to two digits before the comparison, so "5" and "05" both find
    // the row "05". A code with letters is compared as it is after trimming.
    const std::string chave = numero ? ZN(NumeroOu(m, 0), 2) : m;
    for (const auto& k : tabela)
        if (k.tipo == tipo && chave == k.codigo) return k.texto;
    // An unknown reason still shows its code, for instance "77 - Outros motivos", so the user can
    // look it up in the bank's manual.
    return chave + " - Outros motivos";
}

// The digit completes the weighted sum to the next multiple of ten: a remainder of 3 gives "7".
// Remainder 0 needs its own case, because 10 - 0 would give two characters.
std::string DigitoModulo10(const std::string& digitos) {
    const int r = static_cast<int>(rtl::SomaPonderada(digitos, 2, 1, 2, true) % 10);
    return std::to_string(r == 0 ? 0 : 10 - r);
}

// Three NF-e a record; a slot without one is blanks and zeros.
void RegistrosNFe400(TREZoTitulo& t, TListaRegistros& linhas, bool maiusculas) {
    const auto& notas = t.ListaDadosNFe;
    // i steps over groups of three: four notes produce two records, the second with one filled
    // slot and two empty ones. A title without notes adds no record.
    for (size_t i = 0; i < notas.size(); i += 3) {
        TRegistroCNAB r(400);
        r.L("4");
        for (size_t k = i; k < i + 3; ++k) {
            if (k < notas.size()) {
                // The access key is reduced to digits before its length is checked, so a key typed
                // with blanks or dots is not refused for its separators. Should a later note fail
                // the check, the records already appended to linhas stay there.
                const std::string chave = rtl::SomenteNumeros(notas[k].ChaveNFe);
                if (chave.size() > 44)
                    throw EREZoBoleto("[" + t.GetNossoNumero() + "] Valor de ChaveNFe excede o tamanho do campo");
                // A slot takes 15 + 13 + 8 + 44 = 80 columns: number, amount, issue date with a
                // four-digit year, and key.
                r.X(notas[k].NumeroNFe, 15).Valor(notas[k].ValorNFe, 13).Data(notas[k].DataEmissaoNFe, true);
                r.ZT(chave, 44);
            } else {
                // Must fill the same 80 columns as a used slot, 15 blanks plus 65 zeros, or the
                // columns after it would shift.
                r.Brancos(15).Zeros(65);
            }
        }
        // The sequence number comes from the lines collected so far, so linhas must already hold
        // each earlier record of the file, one per entry. 1 + 3 * 80 + 153 + 6 columns make up the
        // 400.
        r.Brancos(153).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(maiusculas ? MaiusculasLatin1(std::move(r.Texto())) : std::move(r.Texto()));
    }
}

// First record of a 400-column remittance file. Its sequence number is fixed at 000001, so it has
// to be the first line, and RegistrosNFe400 then counts on from it. The fields add up to 94
// columns, the date takes 6, and the 294 blanks bring the number to columns 395 to 400.
std::string Header400Remessa(const std::string& codigo, const std::string& nome, int numero,
                             const std::string& nomeBanco) {
    TRegistroCNAB r(400);
    r.L("01REMESSA01").X("COBRANCA", 15).X(codigo, 20).X(nome, 30).Z(numero, 3).X(nomeBanco, 15);
    r.Data(AgoraBoleto(), false).Brancos(294).L("000001");
    return std::move(r.Texto());
}

// Type 5 record with the guarantor's data. Unlike RegistrosNFe400 it does not know the line list,
// so the caller must pass the right sequence number. tipo is written as a two-column field in the
// form the caller's bank expects.
std::string RegistroAvalista400(const TREZoSacadoAvalista& av, const std::string& tipo, int64_t sequencia,
                                bool semAcentos) {
    // Accent removal is a choice of the calling layout and is applied to the free text alone;
    // document and postal code are already reduced to digits by DigitosZT.
    auto texto = [semAcentos](const std::string& s) { return semAcentos ? SemAcentos(s) : s; };
    TRegistroCNAB r(400);
    r.L("5").Brancos(120).ZT(tipo, 2).L(DigitosZT(av.CNPJCPF, 14));
    r.X(texto(EnderecoCompleto(av.Logradouro, av.Numero, av.Complemento)), 40).X(texto(av.Bairro), 12);
    r.L(DigitosZT(av.CEP, 8)).X(texto(av.Cidade), 15).X(texto(av.UF), 2).Brancos(180).Z(sequencia, 6);
    return std::move(r.Texto());
}

// An unknown code yields "no occurrence" here, while TipoDaOcorrencia yields "other occurrences";
// replacing one function with the other would change how unknown codes are reported.
TREZoTipoOcorrencia TipoOriginalIndustrial(int codigo) {
    for (const auto& o : kOcorrenciasOriginalIndustrial)
        if (o.codigo == codigo) return o.tipo;
    return oc::toTipoOcorrenciaNenhum;
}

// Returns the text of the first row with this type, with a generic text for types the table does
// not have.
std::string DescricaoOriginalIndustrial(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasOriginalIndustrial)
        if (o.tipo == tipo) return o.texto;
    return "Outras ocorrências";
}

// Reads one 400-column detail line into the title. The layout object supplies what differs between
// banks: the length of the Nosso Número, the translation of occurrence codes and the reason texts.
// especie99 is the document kind the bank means by code 99.
void LerDetalheOriginalIndustrial(TREZoBancoClass& layout, TREZoTitulo& t, std::string_view l, const char* especie99) {
    // StrToInt is given no default, unlike the NumeroOu calls below, so this column is expected to
    // hold a digit in each detail line.
    const int carac = rtl::StrToInt(Sub(l, 108, 108));
    // The file numbers the kinds from 1 and the enum from 0, hence the -1: digit 1 gives the enum
    // value 0 and digit 4 gives 3. Other digits leave the title's value alone.
    if (carac >= 1 && carac <= 4) t.CaracTitulo = static_cast<TREZoCaracTitulo>(carac - 1);
    t.SetCarteira(Campo(l, 83, 85));
    // The end column follows from the bank's length: with a maximum of 8 the field covers columns
    // 63 to 70, exactly 8 characters.
    t.SetNossoNumero(Campo(l, 63, 62 + layout.TamanhoMaximoNossoNum));
    // The type has to be known before the reasons are read, because it decides whether there are
    // any and which text each one gets.
    t.OcorrenciaOriginal.Tipo = layout.CodOcorrenciaToTipo(NumeroOu(Campo(l, 109, 110), 0));
    const TREZoTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
    if (tipo == 126 || tipo == 202 || tipo == 247) {
        // Three two-character reasons at columns 378, 380 and 382. "00" marks an unused slot; the
        // others are stored together with their text so both lists keep the same order.
        for (int k = 0; k < 3; ++k) {
            const std::string motivo = Sub(l, 378 + 2 * k, 379 + 2 * k);
            if (motivo == "00") continue;
            t.MotivoRejeicaoComando().Add(motivo);
            t.DescricaoMotivoRejeicaoComando().Add(layout.CodMotivoToDescricao(tipo, motivo));
        }
    }
    t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
    // -1 stands for a field that is blank or not numeric. It matches no case, so the title keeps
    // its EspecieDoc, just as it does for codes without a case.
    switch (NumeroOu(Campo(l, 174, 175), -1)) {
    case 1: t.EspecieDoc = "DM"; break;
    case 2: t.EspecieDoc = "NP"; break;
    case 3: t.EspecieDoc = "CH"; break;
    case 4: t.EspecieDoc = "LC"; break;
    case 5: t.EspecieDoc = "RC"; break;
    case 8: t.EspecieDoc = "AS"; break;
    case 12: t.EspecieDoc = "DS"; break;
    case 31: t.EspecieDoc = "CC"; break;
    case 99: t.EspecieDoc = especie99; break;
    default: break;
    }
    // Zeros mean no due date; the check keeps them away from the date parser and leaves the
    // title's due date as it was.
    if (LerNumeroCNAB(Campo(l, 147, 152)) != 0) t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
    t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
    t.ValorDespesaCobranca = LerValorCNAB(Campo(l, 176, 188));
    t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
    t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
    t.ValorRecebido = LerValorLiquidacao(t, Campo(l, 254, 266));
    t.ValorMoraJuros = LerValorCNAB(Campo(l, 267, 279));
    // The credit date sits at 386 to 391 in this arrangement, not at 296 to 301 as in
    // LerTituloRetorno400Bradesco, and is skipped while it is still zero.
    if (LerNumeroCNAB(Campo(l, 386, 391)) != 0) t.DataCredito = LerDataCNAB(Campo(l, 386, 391));
}

}  // namespace quarv::boleto
