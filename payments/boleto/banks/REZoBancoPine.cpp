/*
 * Turns titles into bar codes, printed fields and 400-character remittance records for Banco Pine,
 * and reads the bank's return file back into titles. The base class holds the shared flow and
 * calls virtual hooks for the free field, the nosso número area, its digit and the issuing code,
 * so the Bradesco variant replaces only those pieces. A remittance runs header, then one
 * transaction call per title, then trailer, all appending to the same list, whose length supplies
 * the sequence numbers. The two tables at the top translate occurrence and reason codes, and the
 * return reader depends on them.
 */
#include "payments/boleto/banks/REZoBancoPine.h"

#include <algorithm>
#include <cstdlib>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

namespace {

// Searched from the top in both directions, so the order matters where a type appears twice. Codes
// 2 and 1 both mean 246, and because 2 stands first, type 246 goes back to "02" while a returned
// "01" is still understood.
const TOcorrenciaBanco kOcorrenciasPine[] = {
    {2, 246, "Entrada Confirmada"},
    {1, 246, "Entrada Confirmada"},
    {3, 247, "Entrada Rejeitada"},
    {6, 205, "Liquidação Normal"},
    {8, 207, "Liquidação em Cartório"},
    {9, 113, "Baixa Automática"},
    {10, 125, "Baixa por ter sido liquidado"},
    {12, 92, "Confirma Abatimento"},
    {13, 91, "Abatimento Cancelado"},
    {14, 295, "Vencimento Alterado"},
    {15, 126, "Baixa Rejeitada"},
    {16, 202, "Instrução Rejeitada"},
    {19, 241, "Confirma Recebimento de Ordem de Protesto"},
    {20, 242, "Confirma Recebimento de Ordem de Sustação"},
    {22, 108, "Seu número alterado"},
    {23, 186, "Título enviado para cartório"},
    {24, 240, "Confirma recebimento de ordem de não protestar"},
    {28, 272, "Débito de Tarifas/Custas – Correspondentes"},
    {40, 259, "Tarifa de Entrada (debitada na Liquidação)"},
    {43, 124, "Baixado por ter sido protestado"},
    {96, 264, "Tarifa Sobre Instruções – Mês anterior"},
    {97, 266, "Tarifa Sobre Baixas – Mês Anterior"},
};

// The reasons of a refused write-off (126), instruction (202) and entry (247).
struct TMotivoPine {
    // Part of the key: the same number has a different text under each occurrence type. Reason 5
    // is an already settled title under 126 but a bad due date under 202 and 247.
    TREZoTipoOcorrencia tipo;
    int codigo;
    // Shown to the user exactly as written, with the number already in front, so the lookup adds
    // no prefix of its own.
    const char* texto;
};
// Only 126, 202 and 247 have rows, which are the types of return codes 15, 16 and 3. A new type
// with reasons needs rows here and its return code in the list tested by LerRetorno400.
const TMotivoPine kMotivosPine[] = {
    {126, 5, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {126, 6, "06-Solicitação de baixa para título não registrado no sistema"},
    {126, 8, "08-Solicitação de baixa para título em float"},
    {202, 4, "04-Data de vencimento não numérica ou inválida"},
    {202, 5, "05-Data de Vencimento inválida ou fora do prazo mínimo s"},
    {202, 14, "14-Registro em duplicidade"},
    {202, 19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {202, 20, "20-Campo livre não informado"},
    {202, 21, "21-Título não registrado no sistema"},
    {202, 22, "22-Título baixado ou liquidado"},
    {202, 26, "26-Espécie de documento inválida "},
    {202, 27, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {202, 28, "28-Título tem instrução de cartório ativa"},
    {202, 29, "29-Título não tem instrução de carteira ativa"},
    {202, 36, "36-Valor de permanência (mora) não numérico"},
    {202, 37, "37-Título Descontado – Instrução não permitida para a carteira"},
    {202, 38, "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {202, 39, "39-Título em cartório"},
    {202, 40, "40-Instrução recusada – Reprovado no Represamento para Análise"},
    {202, 44, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {202, 51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {202, 53, "53-Prazo de vencimento do título excede ao da contratação"},
    {202, 57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {202, 99, "99-Ocorrência desconhecida na remessa."},
    {247, 3, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado "},
    {247, 4, "04-Sigla do Estado inválida"},
    {247, 5, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {247, 6, "06-Código do Banco inválido"},
    {247, 8, "08-Nome do sacado não informado"},
    {247, 10, "10-Logradouro não informado"},
    {247, 14, "14-Registro em duplicidade"},
    {247, 19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {247, 20, "20-Valor de IOF não numérico"},
    {247, 21, "21-Movimento para título não cadastrado no sistema"},
    {247, 22, "22-Valor de desconto + abatimento maior que o valor do título"},
    {247, 25, "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {247, 26, "26-Espécie de documento inválida"},
    {247, 27, "27-Data de emissão do título inválida"},
    {247, 28, "28-Seu número não informado"},
    {247, 29, "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {247, 30, "30-Valor do título não numérico ou inválido"},
    {247, 36, "36-Valor de permanência (mora) não numérico "},
    {247, 37, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {247, 38, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {247, 39, "39-Valor de abatimento não numérico"},
    {247, 42, "42-Título já existente em nossos registros. Nosso número não aceito "},
    {247, 43, "43-Título enviado em duplicidade nesse movimento"},
    {247, 44, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {247, 46, "46-Título enviado fora da faixa de Nosso Número, es1ipulada para o cliente."},
    {247, 51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {247, 52, "52-Sacador/Avalista não informado"},
    {247, 53, "53-Prazo de vencimento do título excede ao da contratação"},
    {247, 54, "54-Banco informado não é nosso correspondente 140-142"},
    {247, 55, "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {247, 56, "56-Nosso número no correspondente não foi informado"},
    {247, 57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {247, 58, "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {247, 60, "60-CNPJ/CPF do sacado inválido – título recusado"},
    {247, 87, "87-Excede Prazo máximo entre emissão e vencimento"},
};

// Gives the two-digit species code for the remittance, or nullptr when the species is not listed.
// The caller must test for nullptr, and then writes the species text itself, cut to two
// characters. The match is exact, so the caller trims first.
const char* EspeciePine(const std::string& e) {
    static const struct {
        const char *especie, *codigo;
    } k[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RE", "05"},
             {"AS", "08"}, {"DS", "12"}, {"CD", "31"}, {"OU", "99"}};
    for (const auto& x : k)
        if (e == x.especie) return x.codigo;
    return nullptr;
}

// Reverse of EspeciePine for the return file. Code 99, an unlisted code and the -1 passed for an
// unreadable field all end as "OU", so a title read back gets a species from this list.
const char* EspecieRetornoPine(int codigo) {
    switch (codigo) {
    case 1: return "DM";
    case 2: return "NP";
    case 3: return "CH";
    case 4: return "LC";
    case 5: return "RE";
    case 8: return "AS";
    case 12: return "DS";
    case 31: return "CD";
    default: return "OU";
    }
}

// Decides who numbers the title. When the client issues, the real nosso número and its digit are
// sent; otherwise zeros are sent, and the issuing code changes with it.
bool ClienteEmite(const TREZoCedente& c) { return c.ResponEmissao == tbCliEmite; }

}  // namespace

TREZoBancoPine::TREZoBancoPine(TREZoBanco* banco) : TREZoBancoClass(banco) {
    Numero = 643;
    Digito = 2;
    Nome = "Pine";
    TamanhoMaximoNossoNum = 10;
    TamanhoAgencia = 4;
    TamanhoConta = 6;
    TamanhoCarteira = 3;
}

// The Pine constructor runs first, so only what differs is set again here. The bank digit 2 and
// the agency and account sizes stay as Pine set them, and 643 moves to NumeroCorrespondente.
TREZoBancoPineBradesco::TREZoBancoPineBradesco(TREZoBanco* banco) : TREZoBancoPine(banco) {
    Numero = 237;
    Nome = "Bradesco";
    TamanhoMaximoNossoNum = 11;
    TamanhoCarteira = 2;
    NumeroCorrespondente = 643;
    // Read by the inherited methods, which pick the place of payment and leave out the guarantor
    // record by this flag instead of by an override.
    CorrespondenteBradesco = true;
}

std::string TREZoBancoPine::GetLocalPagamento() {
    return CorrespondenteBradesco ? "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"
                                  : "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL";
}

// ---- Digit, bar code and printed fields ----------------------------------------------------

std::string TREZoBancoPine::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // The digit covers agency, carteira in 3 and number in 10 positions. Agency 0001, carteira 112
    // and number 123 give 0001 112 0000000123, whose digit is 2.
    return DigitoModulo10(Cedente().GetAgencia() + ZT(t.GetCarteira(), 3) + ZT(t.GetNossoNumero(), 10));
}

std::string TREZoBancoPineBradesco::CalcularDigitoNossoNumero(TREZoTitulo& t) {
    // Here the agency takes no part: the digit covers the carteira in 2 and the number in 11
    // positions. Carteira 09 with number 123 gives 9.
    return DigitoModulo11Bradesco(CalcDigito, ZT(t.GetCarteira(), 2) + ZT(t.GetNossoNumero(), 11));
}

// Must return 21 characters, here 3 + 7 + 10 + 1, because the caller puts 4 of agency in front to
// fill the 25 of the free field. Of Operacao only the last seven characters count, so 997654321
// enters as 7654321.
std::string TREZoBancoPine::CampoLivreSemAgencia(TREZoTitulo& t) {
    return ZT(t.GetCarteira(), 3) + ZT(rtl::RightStr(Cedente().Operacao, 7), 7) + ZT(t.GetNossoNumero(), 10) +
           CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoPineBradesco::CampoLivreSemAgencia(TREZoTitulo& t) {
    // Also 21 characters, as 2 + 11 + 7 + 1. The last one is a fixed zero, not the nosso número
    // digit, and account 123456 enters as 0123456.
    return ZT(t.GetCarteira(), 2) + ZT(t.GetNossoNumero(), 11) + ZT(rtl::RightStr(Cedente().GetConta(), 7), 7) + "0";
}

std::string TREZoBancoPine::MontarCodigoBarras(TREZoTitulo& t) {
    // Both variants share this method, and the virtual CampoLivreSemAgencia brings in the
    // difference.
    const std::string livre = CampoLivreConferido(DigitosZT(Cedente().GetAgencia(), 4) + CampoLivreSemAgencia(t), t);
    // Bank 3, currency 1, due factor 4, value 10 and free field 25 make 43 positions; the check
    // digit brings them to 44, so the free field starts after the first 19. Numero is used here,
    // so the Bradesco variant opens with 237.
    return InserirDigitoCodigoBarras(ZN(Numero, 3) + "9" + CalcularFatorVencimento(t.GetVencimento()) +
                                     ZN(CentavosCodigoBarras(t.GetValorDocumento()), 10) + livre);
}

std::string TREZoBancoPine::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoPineBradesco::MontarCampoNossoNumero(TREZoTitulo& t) {
    return t.GetCarteira() + "/" + t.GetNossoNumero() + "-" + CalcularDigitoNossoNumero(t);
}

std::string TREZoBancoPine::MontarCampoCodigoCedente(TREZoTitulo&) {
    return Cedente().GetAgencia() + "/" + Cedente().CodigoCedente;
}

std::string TREZoBancoPineBradesco::MontarCampoCodigoCedente(TREZoTitulo&) {
    const TREZoCedente& c = Cedente();
    return c.GetAgencia() + "-" + c.AgenciaDigito + "/" + c.GetConta() + "-" + c.ContaDigito;
}

std::string TREZoBancoPine::MontarNossoNumeroRegistro(TREZoTitulo& t) {
    // Ten digits plus the check digit, or eleven zeros when the bank is to number the title.
    // Sixteen blanks follow, so the area is 27 wide in either case and the fields after it keep
    // their positions.
    const std::string nn = ClienteEmite(Cedente()) ? NumeroEm(t.GetNossoNumero(), 10) + CalcularDigitoNossoNumero(t)
                                                   : std::string(11, '0');
    return nn + std::string(16, ' ');
}

std::string TREZoBancoPineBradesco::MontarNossoNumeroRegistro(TREZoTitulo& t) {
    // Eleven digits and the check digit make 12, so one more zero goes in front to fill 13. With
    // the 11 zeros before and 3 blanks after, the area is again 27 wide.
    const std::string nn = ClienteEmite(Cedente())
                               ? ZT(NumeroEm(t.GetNossoNumero(), 11) + CalcularDigitoNossoNumero(t), 13)
                               : std::string(13, '0');
    return std::string(11, '0') + nn + "   ";
}

std::string TREZoBancoPine::GetCodigoEmissao(TREZoTitulo&) { return ClienteEmite(Cedente()) ? "D" : "1"; }
std::string TREZoBancoPineBradesco::GetCodigoEmissao(TREZoTitulo&) { return ClienteEmite(Cedente()) ? "4" : "7"; }

// ---- CNAB 400 ------------------------------------------------------------------------------

void TREZoBancoPine::GerarRegistroHeader400(int, TListaRegistros& linhas) {
    // Starting from an empty list is what makes the header record 1 and lets every later record
    // number itself from the list length.
    linhas.clear();
    // The bank is written as a fixed 643 and not as Numero, because the file goes to Pine even
    // when the titles are collected under 237. The return reader checks for the same 643.
    linhas.push_back(MaiusculasLatin1(Header400Remessa(Cedente().CodigoCedente, Cedente().Nome, 643, "BANCO PINE")));
}

// The detail, then the message record, the guarantor's (Pine only) and the NF-e records.
void TREZoBancoPine::GerarRegistroTransacao400(TREZoTitulo& t, TListaRegistros& linhas) {
    const TREZoCedente& c = Cedente();
    const TREZoSacado& s = t.Sacado();
    const TREZoSacadoAvalista& av = s.SacadoAvalista();
    const rtl::TDateTime venc = t.GetVencimento();
    const std::string nn = t.GetNossoNumero();
    // Counts days between the due date and another date, without regard to which comes first, for
    // a two-position field. The text passed along names the title and the field when the count
    // does not fit.
    auto dias = [&](rtl::TDateTime data, const char* oque) {
        return ContagemEm(std::abs(rtl::DaysBetween(venc, data)), 2, "[" + nn + "] Dias de " + oque + " excedem o campo");
    };
    const bool multa = t.PercentualMulta > 0;
    std::string codigoMulta = "0", valorMulta = std::string(13, '0');
    if (multa) {
        // CodigoMulta also sets the scale of the same percentage. A fine of 2.5 goes out as code 1
        // with 250, two decimals, when CodigoMulta is 0, and as code 2 with 25000, four decimals,
        // otherwise.
        codigoMulta = t.CodigoMulta == 0 ? "1" : "2";
        valorMulta = NumeroNoCampo(EmCasas(t.PercentualMulta, t.CodigoMulta == 0 ? 2 : 4),
                                   13, t, "multa");
    }
    const std::string i1 = rtl::Trim(t.Instrucao1), i2 = rtl::Trim(t.Instrucao2);
    // Instruction 94 in either place gives the first message the 40 positions at 352 that
    // otherwise carry the guarantor's name. The message record below must then start at the second
    // message, or the first would be sent twice.
    const bool instrucao94 = i1 == "94" || i2 == "94";
    const rtl::TStringList& m = t.Mensagem();
    const char* especie = EspeciePine(rtl::Trim(t.EspecieDoc));
    TRegistroCNAB r(400);
    // From here the fields are placed only by the order and width of these calls, so changing one
    // width shifts all that follow. The record ends at 400 with the sequence number in its last
    // six positions.
    r.L("1").L(c.GetTipoInscricao() == pFisica ? "01" : "02").L(DigitosZT(c.GetCNPJCPF(), 14));
    r.X(c.CodigoCedente, 20).X(t.NumeroDocumento, 25).L(MontarNossoNumeroRegistro(t)).L(codigoMulta).L(valorMulta);
    r.L(multa && t.DataMulta > 0 ? dias(t.DataMulta, "multa") : "00").Brancos(2).L(GetCodigoEmissao(t));
    // An occurrence type without an entry in the movement table is sent as "01". Type 38, for
    // instance, is sent as "47".
    r.L(CodigoDoTipo(kMovimentosIndustrialPine, t.OcorrenciaOriginal.Tipo, "01"));
    r.X(rtl::Trim(t.SeuNumero).empty() ? t.NumeroDocumento : t.SeuNumero, 10).Data(venc, false);
    r.L(CentavosNoCampo(t.GetValorDocumento(), 13, t, "documento")).Z(REZoBanco->Numero(), 3).Zeros(5);
    r.X(especie ? especie : rtl::Trim(t.EspecieDoc), 2).L(t.Aceite == 0 ? "A" : "N").Data(t.DataDocumento, false);
    r.ZT(i1, 2).ZT(i2, 2).L(CemVezesNoCampo(t.ValorMoraJuros, 13, t, "juros"));
    // The date is sent only when there is both a discount and a date for it. Otherwise 0 is
    // passed, which fills the six positions with zeros.
    r.Data(t.ValorDesconto > rtl::Currency() && t.DataDesconto > 0 ? t.DataDesconto : 0, false);
    r.L(CentavosNoCampo(t.ValorDesconto, 13, t, "desconto")).L(CentavosNoCampo(t.ValorIOF, 13, t, "IOF"));
    r.L(CentavosNoCampo(t.ValorAbatimento, 13, t, "abatimento")).L(s.Pessoa == pFisica ? "01" : "02");
    r.L(DigitosZT(s.CNPJCPF, 14)).X(s.NomeSacado, 30).Brancos(10);
    r.X(EnderecoNoCampo(s.Logradouro, " " + s.Numero + " " + s.Complemento, 40), 40).X(s.Bairro, 12);
    r.ZT(rtl::SomenteNumeros(s.CEP), 8, ' ').X(s.Cidade, 15).X(s.UF, 2);
    r.X(instrucao94 ? (m.Count() > 0 ? m[0] : std::string()) : av.NomeAvalista, 40);
    r.L(t.GetDataProtesto() > 0 ? dias(t.GetDataProtesto(), "protesto") : "00").L("0");
    // The number is the list length plus one, so it has to be taken before this record is
    // appended.
    r.Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    // The detail is checked whole before it joins the file; a companion record
    // refused takes the title's records out again.
    const size_t antes = linhas.size();
    linhas.push_back(MaiusculasLatin1(std::move(r.Texto())));
    const int primeira = instrucao94 ? 1 : 0;
    if (m.Count() > primeira) {
        TRegistroCNAB msg(400);
        msg.L("20");
        // At most five messages are used, counted with the one already placed in the detail. That
        // leaves up to four here with instruction 94 and up to five without it, and later messages
        // are not sent.
        for (int k = primeira; k < std::min(m.Count(), 5); ++k) msg.X(m[k], 69);
        // Five messages of 69 after the "20" reach position 347, so fewer are padded to that
        // point. One message ends at 71 and takes 276 blanks; the 47 more and the sequence number
        // complete 400.
        msg.Brancos(347 - msg.Tamanho()).Brancos(47).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
        linhas.push_back(MaiusculasLatin1(std::move(msg.Texto())));
    }
    // Through Bradesco the guarantor is known only by the name field of the detail.
    if (!CorrespondenteBradesco && !rtl::Trim(av.NomeAvalista).empty())
        linhas.push_back(MaiusculasLatin1(RegistroAvalista400(av, av.Pessoa == pFisica ? "01" : "02",
                                                              static_cast<int64_t>(linhas.size()) + 1, false)));
    try {
        RegistrosNFe400(t, linhas);
    } catch (...) {
        // Cutting the list back to its length before the detail drops this title's detail, message
        // and guarantor records together, and the next title numbers itself from there. The error
        // then goes on to the caller.
        linhas.resize(antes);
        throw;
    }
}

void TREZoBancoPine::GerarRegistroTrailler400(TListaRegistros& linhas) {
    TRegistroCNAB r(400);
    // 1 + 393 + 6 makes 400. The trailer's sequence number is also the total number of records in
    // the file.
    r.L("9").Brancos(393).Z(static_cast<int64_t>(linhas.size()) + 1, 6);
    linhas.push_back(std::move(r.Texto()));
}

// ---- CNAB 400 return -----------------------------------------------------------------------

void TREZoBancoPine::LerNossoNumeroDetalhe(std::string_view linha, TREZoTitulo& t) {
    // Takes the ten digits only; the check digit at 73 is left out.
    t.SetNossoNumero(Campo(linha, 63, 72));
}

void TREZoBancoPineBradesco::LerNossoNumeroDetalhe(std::string_view linha, TREZoTitulo& t) {
    TREZoBancoPine::LerNossoNumeroDetalhe(linha, t);
    // This is the bank's own identifier, kept apart from the nosso número that the base method has
    // just read.
    t.IdTituloBanco() = DeLatin1(Campo(linha, 95, 105));
}

// Reads the header and the first detail, checks them, and only then replaces the title list and
// the file data. A refused file therefore leaves the titles of an earlier read in place.
void TREZoBancoPine::LerRetorno400(const TLinhasRetorno& linhas) {
    TREZoBoleto& b = Boleto();
    TREZoCedente& c = Cedente();
    const std::string_view h = linhas.empty() ? std::string_view() : linhas[0];
    // The fallback -1 can never equal 643, so a bank field that is not a number is refused like a
    // wrong bank.
    if (NumeroOu(Sub(h, 77, 79), -1) != 643)
        throw rtl::Exception(b.NomeArqRetorno + "não é um arquivo de retorno do Banco Pine");
    const std::string codigo = rtl::Trim(DeLatin1(Sub(h, 27, 46)));
    const std::string nome = rtl::Trim(DeLatin1(Sub(h, 47, 76)));
    const std::string_view l1 = linhas.size() > 1 ? linhas[1] : std::string_view();
    const bool cpf = Sub(l1, 2, 3) == "01";
    // An 11-digit CPF sits at the right of the 14 positions, so reading starts at 7 instead of 4
    // to skip the filling.
    const std::string documento = rtl::Trim(cpf ? Sub(l1, 7, 17) : Sub(l1, 4, 17));
    // Every check comes before anything of the component changes.
    ValidarDadosRetorno({}, {}, documento);
    // With LeCedenteRetorno set, the beneficiary is taken from the file further down, so there is
    // nothing to compare the code with.
    if (!b.LeCedenteRetorno && codigo != rtl::Trim(c.CodigoCedente))
        throw rtl::Exception("Código da Empresa do arquivo inválido " + codigo + " c:" + c.CodigoCedente);
    b.NumeroArquivo = NumeroOu(Sub(h, 109, 113), 0);
    b.DataArquivo = LerDataCNAB(Sub(h, 95, 100));
    c.SetTipoInscricao(cpf ? pFisica : pJuridica);
    if (b.LeCedenteRetorno) {
        c.SetCNPJCPF(documento);
        c.CodigoCedente = codigo;
        c.Nome = nome;
    }
    b.ListadeBoletos.clear();
    // Starts after the header and stops before the last line, which is taken to be the trailer.
    // Adding to i avoids subtracting from the unsigned size.
    for (size_t i = 1; i + 1 < linhas.size(); ++i) {
        const std::string_view l = linhas[i];
        if (Campo(l, 1, 1) != "1") continue;
        TREZoTitulo& t = b.AdicionarTitulo();
        DeLatin1(Campo(l, 38, 62), t.NumeroDocumento);
        DeLatin1(Campo(l, 117, 126), t.SeuNumero);
        t.SetCarteira(Campo(l, 83, 85));
        t.EspecieDoc = EspecieRetornoPine(NumeroOu(Campo(l, 174, 175), -1));
        LerNossoNumeroDetalhe(l, t);
        const std::string carac = Sub(l, 108, 108);
        t.CaracTitulo = carac == "1" ? tcSimples : carac == "2" ? tcVinculada : carac == "3" ? tcCaucionada : tcDireta;
        t.SetValorDocumento(LerValorLiquidacao(t, Campo(l, 153, 165)));
        t.ValorAbatimento = LerValorCNAB(Campo(l, 228, 240));
        t.ValorDesconto = LerValorCNAB(Campo(l, 241, 253));
        // 254-266 is what was paid of the title, the interest beside it at
        // 267-279: the payer paid both, at which the title is settled.
        const rtl::Currency principal = LerValorLiquidacao(t, Campo(l, 254, 266));
        const rtl::Currency mora = LerValorCNAB(Campo(l, 267, 279));
        t.ValorMoraJuros = mora;
        // Paid and received get the same sum: a principal of 150,00 with interest of 0,75 gives
        // 150,75.
        t.ValorRecebido = t.ValorPago = principal + mora;
        // A day of "00" means no date, and the field of the title is then left untouched. The
        // credit date follows the same rule.
        if (Campo(l, 147, 148) != "00") t.SetVencimento(LerDataCNAB(Campo(l, 147, 152)));
        if (Campo(l, 386, 387) != "00") t.DataCredito = LerDataCNAB(Campo(l, 386, 391));
        const int ocorrencia = NumeroOu(Campo(l, 109, 110), 0);
        // Must be set before the reasons are read, since their texts are looked up by this type.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.DataOcorrencia = LerDataCNAB(Campo(l, 111, 116));
        if (Em(ocorrencia, {3, 15, 16})) {
            for (int k = 0; k < 5; ++k) {
                // Five pairs of two characters: k = 0 reads 378-379 and k = 4 reads 386-387.
                const std::string motivo = Sub(l, 378 + 2 * k, 379 + 2 * k);
                const int n = NumeroOu(motivo, 0);
                // Skips empty "00" pairs and those with letters, which count as 0.
                if (n <= 0) continue;
                // The code and its text are added together, so both lists keep the same length and
                // one index serves both.
                t.MotivoRejeicaoComando().Add(motivo);
                t.DescricaoMotivoRejeicaoComando().Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
            }
        }
    }
}

// ---- Code tables ---------------------------------------------------------------------------

TREZoTipoOcorrencia TREZoBancoPine::CodOcorrenciaToTipo(int codigo) {
    for (const auto& o : kOcorrenciasPine)
        if (o.codigo == codigo) return o.tipo;
    // A code not in the table does not stop the reading; the title simply carries the "none" type.
    return oc::toTipoOcorrenciaNenhum;
}

std::string TREZoBancoPine::TipoOcorrenciaToCod(TREZoTipoOcorrencia tipo) {
    // The first row of the type wins, so the order of the table decides the code. An unknown type
    // gives an empty string.
    for (const auto& o : kOcorrenciasPine)
        if (o.tipo == tipo) return ZN(o.codigo, 2);
    return {};
}

std::string TREZoBancoPine::TipoOcorrenciaToDescricao(TREZoTipoOcorrencia tipo) {
    for (const auto& o : kOcorrenciasPine)
        if (o.tipo == tipo) return o.texto;
    return {};
}

std::string TREZoBancoPine::CodMotivoRejeicaoToDescricao(TREZoTipoOcorrencia tipo, int motivo) {
    for (const auto& k : kMotivosPine)
        if (k.tipo == tipo && k.codigo == motivo) return k.texto;
    // Used when the pair of type and reason has no row, even if the number exists under another
    // type. Reason 30 belongs to 247, so under 202 it gives "30 - Outros Motivos".
    return ZN(motivo, 2) + " - Outros Motivos";
}

}  // namespace quarv::boleto
