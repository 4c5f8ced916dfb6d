/*
 * Writes and reads the collection files of bank 097 in the 240 and 400 layouts, along with its
 * free field and boleto texts. Each title of a 240 remittance becomes four segments, P, Q, R and
 * S, that share one composed nosso número, while a 400 remittance gives it a single line built in
 * a callback for Remessa400. The returns go through shared readers that call back here to fill
 * each title. Several code tables are borrowed from the Banco do Brasil unit, so a change there
 * reaches these files too. The header data of both remittances comes from the first title, so the
 * list must not be empty.
 */
#include "payments/boleto/legacy/LegCob097.h"

#include <cmath>

#include "payments/boleto/legacy/LegCob001.h"
#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo097 = "097";
const char* const kNome097 = "Credisis";

// Both returns look up their occurrence text here, the 240 and the 400 alike.
const TCodigoTextoLeg kOcorrencias097[] = {
    {1, "01-Inclusão"}, {2, "02-Baixa no Banco"}, {3, "03-Baixa no Estabelecimento"},
    {4, "04-Cancelamento do Título"}, {5, "05-Desconto"},
};

// Six kinds share "31", so the file does not tell them apart. A kind without a code gives null,
// which goes to CodigoOcorrenciaRemessa together with the title.
const char* Movimento240Credisis(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "50";
    case toRemessaConcederDesconto:
    case toRemessaCancelarDesconto:
    case toRemessaAlterarVencimento:
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado:
    case toRemessaOutrasOcorrencias: return "31";
    case toRemessaCancelar: return "51";
    default: return nullptr;
    }
}

// Unlike the movement, a species always has a code: those not listed go out as "99".
const char* Especie240Credisis(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao: return "03";
    case edDuplicataServico:
    case edDuplicataServicoIndicacao: return "05";
    case edMensalidadeEscolar: return "21";
    case edNotaPromissoria: return "12";
    case edRecibo: return "17";
    case edNotaFiscal: return "23";
    default: return "99";
    }
}

// The Banco do Brasil codes and four of Credisis's own.
TTipoOcorrencia TipoOcorrencia240Credisis(int codigo) {
    switch (codigo) {
    case 65:
    case 66: return toRetornoBaixado;
    case 67: return toRetornoComandoRecusado;
    case 64: return toRetornoDadosAlterados;
    default: return TipoOcorrenciaRetorno240BB(codigo);
    }
}

TTipoOcorrencia TipoOcorrencia400Credisis(int codigo) {
    // Code 3 counts as paid, like 2; code 4 and unknown codes fall to the general kind.
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2:
    case 3: return toRetornoLiquidado;
    case 5: return toRetornoDescontoConcedido;
    default: return toRetornoOutrasOcorrencias;
    }
}

// An amount x 10000 (four implied decimals).
std::string QuatroCasas(const TLegTitulo& t, rtl::Currency v, const char* oque) { return NoCampo(t, v.Raw(), 15, oque); }

// The first n characters of a UTF-8 text, and the rest.
size_t BytesDosCaracteres(const std::string& s, size_t caracteres) {
    // Returns a byte position that never splits a character: for "ação" and 2 characters it is 3,
    // since "ç" takes two bytes. A shorter text gives its whole size, which tells the caller there
    // is nothing to cut.
    size_t i = 0;
    for (size_t n = 0; i < s.size() && n < caracteres; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// A rate of the CNAB 400 detail: the title's own, or the amount as a
// percentage of the document's value (0 on a document of no value).
double TaxaCredisis(double propria, rtl::Currency valor, const rtl::Currency& documento, int64_t fator) {
    // `fator` turns the amount into a percentage: a fine of 20.00 on 1000.00 with 100 gives 2, and
    // interest of 0.50 on 1000.00 with 3000 gives 1.5.
    if (propria > 0) return propria;
    if (documento.IsZero()) return 0;
    // Multiplying first keeps small rates: 0.03 x 3000 / 1000 is 0.09, while 0.03 / 1000 would
    // already be lost in the four decimals of a Currency.
    return (valor * fator / documento).ToDouble();   // to the ten-thousandth the field keeps
}

}  // namespace

std::string TLegBanco097::CalcularDigitoNossoNumero(TLegTitulo&) { return "0"; }

// 23 characters by the unit's rule and the two-digit carteira, as the print model's layout 0 has it.
std::string TLegBanco097::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    // 6 + 7 + 4 + 6 + 2 = 25 characters. The run "1000000", convênio and number is also the form
    // the 240 return recognises by its first seven characters.
    return "000000" "1000000" + FC(t.Cedente.Convenio, 4) + FC(t.NossoNumero, 6) + FC(t.Carteira, 2);
}

void TLegBanco097::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "." + FC(t.Cedente.CodigoCedente, 11) + "." +
                    t.Cedente.DigitoCodigoCedente;
    nossoNumero = FC(t.NossoNumero, 11);
    carteira = FE(t.Carteira, 2);
    especie.clear();
}

std::string TLegBanco097::NossoNumeroComposto(const TLegTitulo& t) {
    const TLegCedente& c = t.Cedente;
    // 3 + 1 + 4 + 6 + 6 = 20 characters. The number fills the last six, which the 240 return takes
    // back from positions 52-57 when the field starts at 38.
    return FC(c.ContaBancaria.Banco.GetCodigo(), 3) + CalcularDigitoModulo11(FCDigitos(c.NumeroCPFCGC, 14), 9) +
           FC(c.ContaBancaria.CodigoAgencia, 4) + FC(c.Convenio, 6) + FC(t.NossoNumero, 6);
}

// Gives exactly three texts: the first two of up to 40 characters for segment R, and a third with
// all that is left for segment S.
std::vector<std::string> TLegBanco097::LinhasInstrucao(const TLegTitulo& t) {
    std::vector<std::string> l;
    for (int i = 0; i < t.Instrucoes.Count(); ++i)
        if (!rtl::Trim(t.Instrucoes[i]).empty()) l.push_back(t.Instrucoes[i]);
    // What passes 40 characters becomes the next line and is itself cut on the next turn: a single
    // text of 100 characters ends as 40, 40 and 20. The third is not cut here.
    for (size_t i = 0; i < 2 && i < l.size(); ++i) {
        const size_t corte = BytesDosCaracteres(l[i], 40);
        if (corte < l[i].size()) {
            // The rest is copied out before the line is shortened; the other way round it would be
            // lost.
            l.insert(l.begin() + static_cast<std::ptrdiff_t>(i) + 1, l[i].substr(corte));
            l[i].resize(corte);
        }
    }
    // Lines from the fourth on are joined to the third: five short ones end as 1, 2 and "3 4 5".
    while (l.size() > 3) {
        if (!rtl::Trim(l[3]).empty()) l[2] += " " + l[3];
        l.erase(l.begin() + 3);
    }
    // Pads with empty texts, since the segments index all three without asking.
    l.resize(3);
    return l;
}

// A layout other than these two gives false, with no exception and the lines untouched.
bool TLegBanco097::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    if (c.LayoutArquivo == laCNAB240) return GerarRemessaCNAB240(c, linhas);
    if (c.LayoutArquivo == laCNAB400) return GerarRemessaCNAB400(c, linhas);
    return false;
}

bool TLegBanco097::GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas) {
    linhas.clear();
    const TLegTitulo& p = c.Titulos.Items(0);
    ChecarBancoDoTitulo240(p, kCodigo097, kNome097);
    const TLegCedente& ced = p.Cedente;
    const TLegContaBancaria& cb = ced.ContaBancaria;
    const std::string tipo = TipoInscricao(ced.TipoInscricao, "1", "2", "0");
    // 5 + 1 + 12 + 1 + 1 = 20 characters, used in both the file header and the batch header.
    const std::string conta = FC(cb.CodigoAgencia, 5) + " " + FC(cb.NumeroConta, 12) + FC(cb.DigitoConta, 1) + " ";
    std::string h = std::string(kCodigo097) + "0000" "0" + std::string(9, ' ') + tipo + FCDigitos(ced.NumeroCPFCGC, 14);
    h += FC(ced.Convenio, 20) + conta + FE(ced.Nome, 30) + FE("097CENTRALCREDI", 30) + std::string(10, ' ') + "1";
    h += DataTexto(c.DataArquivo, "ddmmyyyy") + DataTexto(c.DataArquivo, "hhnnss") + FN(c.NumeroArquivo, 6) + "101";
    h += std::string(5 + 20 + 20 + 29, ' ');
    linhas.push_back(h);
    std::string l = std::string(kCodigo097) + "0001" "1" "R" "01" "  " "060" " " + tipo + " " +
                    FCDigitos(ced.NumeroCPFCGC, 14) + FC(ced.Convenio, 20) + conta + FE(ced.Nome, 30);
    l += std::string(80, ' ') + FN(c.NumeroArquivo, 8) + DataTexto(c.DataArquivo, "ddmmyyyy") + std::string(41, ' ');
    linhas.push_back(l);
    const int n = c.Titulos.Count();
    for (int i = 0; i < n; ++i) {
        TLegTitulo& t = c.Titulos.Items(i);
        ChecarBancoDoTitulo240(t, kCodigo097, kNome097);
        const std::string mov = CodigoOcorrenciaRemessa(t, Movimento240Credisis(t.TipoOcorrencia));
        const rtl::TDateTime venc = t.DataVencimento;
        // One three-character field in segment P holds either instruction, so a title asking for
        // both is refused. A date not later than the due date does not count as a request.
        if (t.DataProtesto > venc && t.DataNegativacao > venc)
            throw ELegCobranca("Banco não suporta instrução de protesto e negativação, informe apenas uma opção");
        const TLegContaBancaria& tb = t.Cedente.ContaBancaria;
        const std::string nosso = NossoNumeroComposto(t);
        auto inicio = [&](int registro, const char* segmento) {
            // The numbering runs through the batch with four lines per title: the Q of the second
            // title is 4 x 1 + 2 = 00006. The trailers also rely on this four, so a segment added
            // or left out changes them as well.
            return std::string(kCodigo097) + "0001" "3" + FN(4 * i + registro, 5) + segmento + " " + mov;
        };
        // Zero and negative amounts both count as none.
        const bool juros = t.ValorMoraJuros > rtl::Currency(), desconto = t.ValorDesconto > rtl::Currency();
        std::string sp = inicio(1, "P") + FC(tb.CodigoAgencia, 5) + " " + FC(tb.NumeroConta, 12) + FC(tb.DigitoConta, 1);
        sp += " " + nosso + "11 2 " + FE(t.SeuNumero, 15) + DataTexto(venc, "ddmmyyyy");
        sp += CentsNoCampo(t, t.ValorDocumento, 15, "Valor do documento") + FC(tb.CodigoAgencia, 5) + " ";
        sp += std::string(Especie240Credisis(t.EspecieDocumento)) + (t.AceiteDocumento == adSim ? "A" : "N");
        sp += DataTexto(t.DataDocumento, "ddmmyyyy");
        // Interest and discount go with four implied decimals, while the document's value goes in
        // cents: 1.50 ends in 15000 here and in 150 there. Both branches fill 24 positions, code,
        // date and amount, so the fields after them stay in place.
        sp += juros ? "1" + DataTexto(t.DataMoraJuros, "ddmmyyyy") + QuatroCasas(t, t.ValorMoraJuros, "Valor dos juros")
                    : "3" + DataTexto(venc, "ddmmyyyy") + std::string(15, '0');
        // Without a discount the date is left blank rather than zeroed.
        sp += desconto ? "1" + DataTexto(t.DataDesconto, "ddmmyyyy") + QuatroCasas(t, t.ValorDesconto, "Valor do desconto")
                       : "0" + std::string(8, ' ') + std::string(15, '0');
        sp += std::string(30, ' ') + FE(t.SeuNumero, 25);
        // Protest is tried first. Zero days means no instruction, so five days to protest give
        // "105", five to negativação "405", and neither gives "300".
        if (const int dias = DiasApos(t, t.DataProtesto, 2, "protesto")) sp += "1" + FN(dias, 2);
        else if (const int neg = DiasApos(t, t.DataNegativacao, 2, "negativação")) sp += "4" + FN(neg, 2);
        else sp += "300";
        sp += "    09" + std::string(11, ' ');
        linhas.push_back(sp);
        const TLegPessoa& s = t.Sacado;
        std::string q = inicio(2, "Q") + TipoInscricao(s.TipoInscricao, "1", "2", "0") + " " +
                        FCDigitos(s.NumeroCPFCGC, 14) + FE(s.Nome, 40) + FE(Endereco(s.Endereco, 40), 40);
        q += FE(s.Endereco.Bairro, 15) + FC(s.Endereco.GetCEP(), 8, true, '0') + FE(s.Endereco.Cidade, 15);
        // The composed nosso número is repeated in segment Q, at 213-232.
        q += FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(56, ' ') + kCodigo097 + nosso + std::string(8, ' ');
        linhas.push_back(q);
        const std::vector<std::string> instrucoes = LinhasInstrucao(t);
        const std::string data = DataTexto(venc, "ddmmyyyy");
        std::string r = inicio(3, "R") + "0" + data + std::string(15, '0') + " " + data + std::string(15, '0') + "2";
        // The rate carries four implied decimals, so 2% is written as 20000; llround absorbs the
        // binary error of the product, which a plain cast would cut down.
        r += data + NoCampo(t, std::llround(t.TaxaMulta * 10000.0), 15, "Taxa de multa") + std::string(10, ' ');
        r += FE(instrucoes[0], 40) + FE(instrucoes[1], 40) + std::string(61, ' ');
        linhas.push_back(r);
        // Written even when the third text is empty, because the numbering counts on four lines
        // per title.
        linhas.push_back(inicio(4, "S") + "1  " + FE(instrucoes[2], 140) + std::string(80, ' '));
    }
    linhas.push_back(std::string(kCodigo097) + "0001" "5" + std::string(9, ' ') + FN(4 * n, 6) +
                     std::string(23, '0') + std::string(194, ' '));
    linhas.push_back(std::string(kCodigo097) + "9999" "9" + std::string(9, ' ') + "000001" + FN(4 * n + 2, 6) +
                     std::string(211, ' '));
    return true;
}

bool TLegBanco097::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegContaBancaria& cp = p.Cedente.ContaBancaria;
    const std::string h = "01REMESSA01" "COBRANCA" + std::string(7, ' ') + FC(cp.CodigoAgencia, 4, false, ' ') + " " +
                          FC(p.Cedente.CodigoCedente, 8) + FE(p.Cedente.DigitoCodigoCedente, 1) + std::string(6, ' ') +
                          FE(p.Cedente.Nome, 30) + FC(cp.Banco.GetCodigo(), 3) + FE("CENTRALCRED", 15) +
                          DataTexto(p.DataProcessamento, "ddmmyy") + FN(c.NumeroArquivo, 7) + std::string(287, ' ') +
                          "000001";
    // Copied for the callback, which receives only the title and its sequence number.
    const rtl::TDateTime dataArquivo = c.DataArquivo;
    return Remessa400(c, linhas, kCodigo097, kNome097, h, [dataArquivo](TLegTitulo& t, int sequencia) {
        const TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        const TLegPessoa& s = t.Sacado;
        // The movement comes from the Banco do Brasil table, not from the one the 240 remittance
        // uses.
        const std::string mov = CodigoOcorrenciaRemessa(t, MovimentoRemessa400BB(t.TipoOcorrencia));
        // 30 * 100 makes a percentage of thirty times the amount; the title's own rate, when above
        // zero, wins.
        const double juros = TaxaCredisis(t.TaxaMoraJuros, t.ValorMoraJuros, t.ValorDocumento, 30 * 100);
        const double multa = TaxaCredisis(t.TaxaMulta, t.ValorMulta, t.ValorDocumento, 100);
        // Without interest the days stay zero and the date is not looked at.
        const int diasJuros = juros > 0 ? DiasApos(t, t.DataMoraJuros, 2, "juros") : 0;
        const int diasMulta = multa > 0 ? DiasApos(t, t.DataMoraJuros, 2, "multa") : 0;
        const bool desconto = t.ValorDesconto > rtl::Currency();
        std::string d;
        d.reserve(400);
        d += "1" + TipoInscricao(t.Cedente.TipoInscricao, "01", "02", "03") + FCDigitos(t.Cedente.NumeroCPFCGC, 14);
        d += FC(cb.CodigoAgencia, 4) + " " + FC(t.Cedente.CodigoCedente, 8) + FE(t.Cedente.DigitoCodigoCedente, 1);
        // The zero, convênio and number fill 63-73, the positions the 400 return reads as document
        // number, with the nosso número in the last six.
        d += std::string(31, ' ') + "0" + FC(t.Cedente.Convenio, 4) + FC(t.NossoNumero, 6) + "   " + mov;
        // The movement is written twice in the record, at 77-78 and at 109-110.
        d += DataTexto(dataArquivo, "ddmmyy") + std::string(22, ' ') + FC(t.Carteira, 2, false, ' ') + mov;
        d += FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDocumento, 13, "Valor do documento") + std::string(11, ' ');
        d += DataTexto(t.DataDocumento, "ddmmyy") + "    " + TaxaNoCampo(t, juros, 6, "Taxa de juros");
        d += TaxaNoCampo(t, multa, 6, "Taxa de multa") + "02" + FN(diasJuros, 2) + "02" + FN(diasMulta, 2);
        d += DataTexto(desconto ? t.DataDesconto : 0, "ddmmyy");
        // Both cases fill 13 positions, so a title without discount keeps the rest of the record
        // aligned.
        d += desconto ? CentsNoCampo(t, t.ValorDesconto, 13, "Valor do desconto") : std::string(13, '0');
        d += "000000" + std::string(13, '0') + TipoInscricao(s.TipoInscricao, "01", "02", "03");
        d += FCDigitos(s.NumeroCPFCGC, 14) + FE(s.Nome, 40) + FE(Endereco(s.Endereco, 37), 37);
        d += FE(s.Endereco.Bairro, 15);
        d += FC(s.Endereco.GetCEP(), 8, true, '0') + FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ');
        d += std::string(40, ' ') + FN(DiasApos(t, t.DataProtesto, 2, "protesto"), 2) + " " + FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco097::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The length of the lines chooses the reader, not the layout set in `c`.
    return LerRetornoPorTamanho(c, linhas, LerRetornoCNAB240, LerRetornoCNAB400);
}

bool TLegBanco097::LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas) {
    LerCabecalhoRetorno240(c, linhas, kCodigo097, kNome097);
    LerSegmentosRetorno240(
        c, linhas, CedenteDoCabecalho240(linhas[0], 52),
        [](const std::string& l, TLegTitulo& t) {
            t.OcorrenciaOriginal = Sub(l, 16, 17);
            t.TipoOcorrencia = TipoOcorrencia240Credisis(static_cast<int>(Numero(t.OcorrenciaOriginal)));
            t.DescricaoOcorrenciaOriginal = TextoDoCampo(kOcorrencias097, t.OcorrenciaOriginal);
            // With "1000000" at 38-44 the convênio follows at 45-48 and the number at 49-54;
            // otherwise the field is read as the 20-character composed form, whose number is at
            // 52-57.
            if (Sub(l, 38, 44) != "1000000") {
                t.NossoNumero = Sub(l, 52, 57);
                t.Carteira = Sub(l, 58, 58);
                t.SeuNumero = Sub(l, 59, 73);
            } else {
                t.NossoNumero = Sub(l, 49, 54);
                // The carteira is fixed in this form, while the other one reads it from position
                // 58.
                t.Carteira = "18";
                t.SeuNumero = Sub(l, 106, 130);
            }
            t.DataVencimento = Data(Sub(l, 74, 81), true);
            t.ValorDocumento = ValorDoTitulo(l, 82, 96, t);
            t.Sacado.TipoInscricao = LerTipo(Sub(l, 133, 133), "1", "2");
            t.Sacado.NumeroCPFCGC = Sub(l, 134, 148);
            t.Sacado.Nome = rtl::Trim(Sub(l, 149, 178));
            t.ValorDespesaCobranca = ValorCampo(l, 199, 213);
            t.MotivoRejeicaoComando = Sub(l, 214, 223);
            // Credisis gives no wordings of its own, so the Banco do Brasil texts apply unchanged.
            t.DescricaoMotivoRejeicaoComando = MotivosRetorno240BB(t.MotivoRejeicaoComando);
        },
        [](const std::string& l, TLegTitulo& t) {
            t.ValorMoraJuros = ValorCampo(l, 18, 32);
            t.ValorDesconto = ValorCampo(l, 33, 47);
            // Neither amount is read from the line; both come out as zero, whatever the file
            // holds.
            t.ValorAbatimento = t.ValorIOF = rtl::Currency();
            t.ValorOutrasDespesas = ValorCampo(l, 108, 122);
            t.ValorOutrosCreditos = ValorCampo(l, 123, 137);
            t.DataOcorrencia = Data(Sub(l, 138, 145), true);
            t.DataCredito = DataOuZero(Sub(l, 146, 153));
        });
    return true;
}

bool TLegBanco097::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    const std::string nome = LerCabecalhoRetorno400(
        c, linhas, kCodigo097, kNome097,
        {true, " não é um arquivo de retorno de cobrança com layout CNAB400", 101, 107, false});
    LerDetalhesRetorno400(c, linhas, kCodigo097, nome, [](const std::string& l, TLegTitulo& t) {
        TLegContaBancaria& cb = t.Cedente.ContaBancaria;
        cb.CodigoAgencia = Sub(l, 18, 21);
        cb.DigitoAgencia = Sub(l, 22, 22);
        // The same eight positions serve as account and as beneficiary's code, and the next one as
        // the digit of both, where the remittance writes the code and its digit.
        cb.NumeroConta = t.Cedente.CodigoCedente = Sub(l, 23, 30);
        cb.DigitoConta = t.Cedente.DigitoCodigoCedente = Sub(l, 31, 31);
        t.SeuNumero = Sub(l, 38, 62);
        t.NumeroDocumento = Sub(l, 63, 73);
        // Overlaps the field above on purpose of the layout: the document number is the whole
        // 63-73 and the nosso número its last six characters.
        t.NossoNumero = Sub(l, 68, 73);
        t.OcorrenciaOriginal = Sub(l, 81, 82);
        t.TipoOcorrencia = TipoOcorrencia400Credisis(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        t.DescricaoOcorrenciaOriginal = TextoDoCampo(kOcorrencias097, t.OcorrenciaOriginal);
        // One date of the record serves as both occurrence and credit date.
        t.DataOcorrencia = t.DataCredito = Data(Sub(l, 111, 116), false);
        t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
        t.ValorAbatimento = ValorCampo(l, 228, 240);
        t.ValorDesconto = ValorCampo(l, 241, 253);
        t.ValorMoraJuros = ValorCampo(l, 267, 279);
        t.ValorPago = ValorCampo(l, 254, 266);
        t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
        t.Sacado.Nome = Sub(l, 347, 376);
        // Set by the unit, not read from the line, as with the "1000000" form of the 240 return.
        t.Carteira = "18";
        // Two blanks stand for no reason, since this reader takes none from the record.
        t.MotivoRejeicaoComando = "  ";
    });
    return true;
}

}  // namespace quarv::legado
