/*
 * Writes and reads the fixed-width exchange files of bank 001 in the CNAB 240 and CNAB 400
 * layouts, and builds the barcode's free field and the texts shown on the slip. On the way out,
 * the layout stored in the collection picks a writer, which turns each title into records by
 * joining padded fields, with small switch functions supplying the codes. On the way back, shared
 * readers receive lambdas that cut fields out of a line by position and store them in a title.
 * Position is the only thing that identifies a field, so the widths in a record must add up to
 * exactly 240 or 400.
 */
#include "payments/boleto/legacy/LegCob001.h"

#include <vector>

#include "payments/boleto/banks/REZoBancoComum.h"
#include "payments/boleto/legacy/LegFuncoes.h"
#include "platform/rtl/Strings.h"

namespace quarv::legado {

using namespace unidade;

namespace {

const char* const kCodigo001 = "001";
const char* const kNome001 = "BANCO DO BRASIL";

// The result goes through CodigoOcorrenciaRemessa before it is written, and nullptr stands for an
// occurrence without a code in this layout. A new occurrence therefore needs a case here, or it
// reaches that function as nullptr.
const char* Movimento240BB(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaRegistrar: return "01";
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    // Both occurrences share one code in the 240 layout, while MovimentoRemessa400BB tells them
    // apart as 11 and 12.
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return "31";
    default: return nullptr;
    }
}

// These codes fill positions 107-108 of segment P and are not interchangeable with those of
// EspecieRemessa400BB: a receipt is 17 here and 05 there.
const char* Especie240BB(TEspecieDocumento e) {
    switch (e) {
    case edCheque: return "01";
    case edDuplicataMercantil: return "02";
    case edDuplicataMercantialIndicacao: return "03";
    case edDuplicataServico: return "04";
    case edDuplicataServicoIndicacao: return "05";
    case edDuplicataRural: return "06";
    case edLetraCambio: return "07";
    case edNotaCreditoComercial: return "08";
    case edNotaCreditoExportacao: return "09";
    case edNotaCreditoIndustrial: return "10";
    case edNotaCreditoRural: return "11";
    case edNotaPromissoria: return "12";
    case edNotaPromissoriaRural: return "13";
    case edTriplicataMercantil: return "14";
    case edTriplicataServico: return "15";
    case edNotaSeguro: return "16";
    case edRecibo: return "17";
    case edFatura: return "18";
    case edNotaDebito: return "19";
    case edMensalidadeEscolar: return "21";
    case edParcelaConsorcio: return "22";
    // Unlisted kinds, edOutros among them, are sent as 99, so an unmapped kind does not stop the
    // remessa.
    default: return "99";
    }
}

}  // namespace

// Unlike the 240 table, this one separates edOutros, which gives 99, from a kind it does not know,
// which gives 00. It sits outside the unnamed namespace, so it has external linkage and other
// units can link to it.
const char* EspecieRemessa400BB(TEspecieDocumento e) {
    switch (e) {
    case edDuplicataMercantil: return "01";
    case edNotaPromissoria: return "02";
    case edNotaSeguro: return "03";
    case edRecibo: return "05";
    case edLetraCambio: return "08";
    case edWarrant: return "09";
    case edCheque: return "10";
    case edDuplicataServico: return "12";
    case edNotaDebito: return "13";
    case edApoliceSeguro: return "15";
    case edDividaAtivaUniao: return "25";
    case edDividaAtivaEstado: return "26";
    case edDividaAtivaMunicipio: return "27";
    case edOutros: return "99";
    default: return "00";
    }
}

namespace {

// Positions 38-57 of segment P, by the convênio's length; a convênio of
// another length has no nosso-número form and refuses the title.
std::string NossoNumero240BB(TLegTitulo& t) {
    const std::string& conv = t.Cedente.Convenio;
    // Each form fills exactly 20 positions, here 7 + 10 + 3 blanks. The return reader relies on
    // this split: the convênio takes 38-44, so the number is read back from 45-54.
    if (conv.size() == 7) return conv + FC(t.NossoNumero, 10) + "   ";
    // The widths are 6 + 5 + 1 check digit + 8 blanks = 20. This test must come before the plain
    // six-digit one below, which would otherwise catch every carteira.
    if (conv.size() == 6 && t.Carteira != "18")
        return conv + FC(t.NossoNumero, 5) + t.CalcularDigitoNossoNumero() + std::string(8, ' ');
    // Only carteira 18 gets here; its number takes the whole field, with neither convênio nor
    // check digit.
    if (conv.size() == 6) return FC(t.NossoNumero, 20);
    // The exception leaves the CNAB 240 writer in the middle of its loop, when the records of
    // earlier titles are already in the output vector. A caller that catches it must not send
    // those lines.
    throw ELegCobranca(Fmt("Convênio %s inválido para o nosso número: o Banco do Brasil usa convênios de 6 ou 7 "
                           "dígitos (Nosso Número: %s)",
                           {conv, t.NossoNumero}));
}

// Two characters for positions 61-62 of segment P. Any value without a case of its own falls back
// to 22.
const char* Emissao240BB(TEmissaoBoleto e) {
    switch (e) {
    case ebBancoEmite: return "11";
    case ebBancoReemite: return "41";
    case ebBancoNaoReemite: return "52";
    default: return "22";
    }
}

// Keyed by the occurrence code at positions 109-110 of a CNAB 400 detail record. The codes have
// gaps (15 is followed by 19, 28 by 72), so entries must be found by code and not by index. Each
// text repeats its own code, and the two have to be changed together.
const TCodigoTextoLeg kOcorrencias400[] = {
    {2, "02-Confirmação de Entrada de Título"},
    {3, "03-Comando recusado"},
    {5, "05-Liquidado sem registro"},
    {6, "06-Liquidação Normal"},
    {7, "07-Liquidação por Conta"},
    {8, "08-Liquidação por Saldo"},
    {9, "09-Baixa de Título"},
    {10, "10-Baixa Solicitada"},
    {11, "11-Titulos em Ser"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Alteração de Vencimento do Titulo"},
    {15, "15-Liquidação em Cartório"},
    {19, "19-Confirmação de recebimento de instruções para protesto"},
    {20, "20-Débito em Conta"},
    {21, "21-Alteração do Nome do Sacado"},
    {22, "22-Alteração do Endereço do Sacado"},
    {23, "23-Indicação de encaminhamento a cartório"},
    {24, "24-Sustar Protesto"},
    {25, "25-Dispensar Juros"},
    {28, "28-Manutenção de titulo vencido"},
    {72, "72-Alteração de tipo de cobrança"},
    {96, "96-Despesas de Protesto"},
    {97, "97-Despesas de Sustação de Protesto"},
    {98, "98-Débito de Custas Antecipadas"},
};

// The rejections of a CNAB 400 return: the bank family's list of refused
// instructions as this unit writes it (22 without the dash, as the bank
// writes it; 66 the rejected carnê; none of 67 to 77).
std::span<const TCodigoTextoLeg> Rejeicoes400() {
    // Built once, on the first call, and kept until the program ends, which is what keeps the
    // returned span valid. Returning a span over a local vector that is not static would leave it
    // dangling.
    static const std::vector<TCodigoTextoLeg> tabela = [] {
        std::vector<TCodigoTextoLeg> t;
        for (const boleto::TCodigoTexto& e : boleto::kMotivosRecusaInstrucao) {
            if (e.codigo >= 67 && e.codigo <= 77) continue;
            // Only codes 22 and 66 get a text of their own; the others reuse the pointer from the
            // family table, so that table must outlive this one.
            const char* texto = e.codigo == 22   ? "22Quantidade de valor variável inválida"
                                : e.codigo == 66 ? "66-Título/carne rejeitado"
                                                 : e.texto;
            t.push_back({e.codigo, texto});
        }
        return t;
    }();
    return tabela;
}

// Reason texts of a CNAB 240 return (segment T, 214-223).
const TCodigoTextoLeg kMotivos240[] = {
    {1, "Codigo do banco invalido."},
    {2, "Codigo do registro detalhe invalido."},
    {3, "Codigo do segmento invalido."},
    {4, "Codigo do movimento nao permitido para carteira."},
    {5, "Codigo de movimento invalido."},
    {6, "Tipo/numero de inscricao do cedente invalidos."},
    {7, "Agencia/Conta/DV invalido."},
    {8, "Nosso numero invalido."},
    {9, "Nosso numero duplicado."},
    {10, "Carteira invalida."},
    {11, "Forma de cadastramento do titulo invalido!"},
    {12, "Tipo de documento invalido."},
    {13, "Identificacao da emissao do bloqueto invalida."},
    {14, "Identificacao da distribuicao do bloqueto invalida."},
    {15, "Caracteristicas da cobranca incompativeis"},
    {16, "Data de vencimento invalida."},
    {17, "Data de vencimento anterior a data de emissao."},
    {18, "Vencimento fora do prazo de operacao."},
    {19, "Titulo a cargo de Bancos Correspondentes com vencimento inferior XX dias"},
    {20, "Valor do titulo invalido."},
    {21, "Especie do titulo invalida."},
    {22, "Especie nao permitida para a carteira."},
    {23, "Aceite invalido."},
    {24, "Data da emissao invalida."},
    {25, "Data da emissao posterior a data"},
    {26, "Codigo de juros de mora invalido."},
    {27, "Valor/Taxa de juros de mora invalido."},
    {28, "Codigo do desconto invalido."},
    {29, "Valor do desconto maior ou igual ao valor do titulo."},
    {30, "Desconto a conceder nao confere."},
    {31, "Concessao de desconto - ja existe desconto anterior."},
    {32, "Valor do IOF invalido."},
    {33, "Valor do abatimento invalido."},
    {34, "Valor do abatimento maior ou igual ao valor do titulo."},
    {35, "Abatimento a conceder nao confere."},
    {36, "Concessao de abatimento: ja existe abatimento anterior."},
    {37, "Codigo para protesto invalido."},
    {38, "Prazo para protesto invalido."},
    {39, "Pedido de protesto nao permitido para o"},
    {40, "Titulo com ordem de protesto emitida."},
    {41, "Pedido de cancelamento/sustacao para titulos sem instrucao de protesto."},
    {42, "Codigo para baixa/devolucao invalido."},
    {43, "Prazo para baixa/devolucao invalido."},
    {44, "Codigo da moeda invalido."},
    {45, "Nome do sacado nao informado."},
    {46, "Tipo/nUmero de inscricao do sacado invalidos."},
    {47, "Endereco do sacado nao informado."},
    {48, "CEP invalido."},
    {49, "CEP sem praca de cobranca /nao localizado"},
    {50, "CEP referente a um Banco Correspondente."},
    {51, "CEP incompativel com a unidade da federaCcao"},
    {52, "Unidade da federacao invalida."},
    {53, "Tipo/nUmero de inscricao do sacador/avalista invalidos."},
    {54, "Sacador/Avalista nao informado."},
    {55, "Nosso nUmero no Banco Correspondente nao informado."},
    {56, "Codigo do Banco Correspondente nao informado."},
    {57, "Codigo da multa invalido."},
    {58, "Data da multa invalida."},
    {59, "Valor/Percentual da multa invalido."},
    {60, "Movimento para titulo nao cadastrado."},
    {61, "Alteracao da agencia cobradora/dv invalida."},
    {62, "Tipo de impressao invalido."},
    {63, "Entrada para titulo ja cadastrado."},
    {64, "Numero da linha invalido."},
    {65, "Codigo do banco para debito invalido."},
    {66, "Agencia/conta/DV para debito invalido."},
    {67, "Dados para debito incompativel com a identificacao da emissao do bloqueto."},
    {88, "Arquivo em duplicidade"},
    {99, "Contrato inexistente."},
};

}  // namespace

std::string TLegBanco001::CalcularDigitoNossoNumero(TLegTitulo& t) {
    // Only a six-digit convênio has a computed digit. Other lengths yield a constant "0", which
    // FormatarBoleto still prints after the number.
    if (t.Cedente.Convenio.size() != 6) return "0";
    // The modulus runs over 11 digits, the six of the convênio and five of the title's number, the
    // same digits NossoNumero240BB writes before the check digit.
    return Modulo11Decrescente(t.Cedente.Convenio + FC(t.NossoNumero, 5), 2, true);
}

std::string TLegBanco001::GetCampoLivreCodigoBarra(TLegTitulo& t) {
    const TLegCedente& c = t.Cedente;
    // Both forms must give the 25 digits of a barcode's free field: 6 + 7 + 10 + 2 here and 11 + 4
    // + 8 + 2 below. The choice depends on the length of CodigoCedente, not of Convenio, which
    // decides the nosso-número form elsewhere.
    if (c.CodigoCedente.size() == 7) return "000000" + FC(c.CodigoCedente, 7) + FC(t.NossoNumero, 10) + FE(t.Carteira, 2);
    return FC(t.NossoNumero, 11) + FC(c.ContaBancaria.CodigoAgencia, 4) + FC(c.CodigoCedente, 8) + FE(t.Carteira, 2);
}

void TLegBanco001::FormatarBoleto(TLegTitulo& t, std::string& agenciaCodigo, std::string& nossoNumero,
                                  std::string& carteira, std::string& especie) {
    agenciaCodigo = FC(t.Cedente.ContaBancaria.CodigoAgencia, 4) + "." + FC(t.Cedente.CodigoCedente, 11) + "." +
                    t.Cedente.DigitoCodigoCedente;
    // The output strings belong to the caller, so clearing this one stops a value from an earlier
    // title from staying in it.
    especie.clear();
    carteira = FE(t.Carteira, 2);
    nossoNumero = FC(t.NossoNumero, 11) + "." + t.CalcularDigitoNossoNumero();
}

bool TLegBanco001::GerarRemessa(TLegCobranca& c, std::vector<std::string>& linhas) {
    if (c.LayoutArquivo == laCNAB240) return GerarRemessaCNAB240(c, linhas);
    if (c.LayoutArquivo == laCNAB400) return GerarRemessaCNAB400(c, linhas);
    // Any other layout returns false and leaves linhas as the caller passed it.
    return false;
}

bool TLegBanco001::GerarRemessaCNAB240(TLegCobranca& c, std::vector<std::string>& linhas) {
    linhas.clear();
    // The first title supplies the payee, account, carteira and variation for both headers, so the
    // collection needs at least one title and its titles should share that data.
    TLegTitulo& p = c.Titulos.Items(0);
    // The bank is checked before anything is written, and again for each title in the loop,
    // because a collection could mix banks.
    ChecarBancoDoTitulo240(p, kCodigo001, kNome001);
    const TLegCedente& ced = p.Cedente;
    const TLegContaBancaria& cb = ced.ContaBancaria;
    const std::string tipo = TipoInscricao(ced.TipoInscricao, "1", "2", "3");
    // The account block is 5 + 1 + 12 + 1 + 1 blank = 20 characters and is used in both headers.
    // Segment P builds its own from each title's account.
    const std::string conta = FC(cb.CodigoAgencia, 5) + FC(cb.DigitoAgencia, 1) + FC(cb.NumeroConta, 12) +
                              FC(cb.DigitoConta, 1) + " ";
    // Neighbouring literals are joined by the compiler before any + is applied, so "0000" "0" is
    // one five-character piece, split only to show the field boundaries.
    std::string h = std::string(kCodigo001) + "0000" "0" + std::string(9, ' ') + tipo + FCDigitos(ced.NumeroCPFCGC, 14);
    h += FC(ced.Convenio, 9) + "0014" + FE(p.Carteira, 2) + FC(p.Variacao, 3) + "  " + conta + FE(ced.Nome, 30);
    h += FE(kNome001, 30) + std::string(10, ' ') + "1" + DataTexto(c.DataArquivo, "ddmmyyyy");
    h += DataTexto(c.DataArquivo, "hhnnss") + FN(c.NumeroArquivo, 6) + "030" "00000" + std::string(51, ' ');
    h += "CSP" "0  " + std::string(12, ' ');
    linhas.push_back(h);
    // The lot header looks like the file header but is shifted by one: the registration number
    // takes 15 positions instead of 14, so the convênio starts at 34 and not at 33.
    std::string l = std::string(kCodigo001) + "0001" "1" "R" "01" "00" "020" " " + tipo + FCDigitos(ced.NumeroCPFCGC, 15);
    l += FC(ced.Convenio, 9) + "0014" + FE(p.Carteira, 2) + FE(p.Variacao, 3) + "  " + conta + FE(ced.Nome, 30);
    l += std::string(80, ' ') + FN(c.NumeroArquivo, 8) + DataTexto(c.DataArquivo, "ddmmyyyy") + "00000000";
    l += std::string(33, ' ');
    linhas.push_back(l);
    const int n = c.Titulos.Count();
    for (int i = 0; i < n; ++i) {
        TLegTitulo& t = c.Titulos.Items(i);
        ChecarBancoDoTitulo240(t, kCodigo001, kNome001);
        // The movement code is worked out once per title and repeated in segments P, Q and R, so
        // the three records always carry the same instruction.
        const std::string mov = CodigoOcorrenciaRemessa(t, Movimento240BB(t.TipoOcorrencia));
        const TLegContaBancaria& tb = t.Cedente.ContaBancaria;
        // Builds the first 17 characters shared by the three segments: 3 + 4 + 1 + 5 + 1 + 1 + 2.
        // The record number runs on across titles, so the first title (i = 0) takes 1 to 3 and the
        // second takes 4 to 6. Adding a segment means changing the factor 3 here and in both
        // trailers.
        auto inicio = [&](int registro, const char* segmento) {
            return std::string(kCodigo001) + "0001" "3" + FN(3 * i + registro, 5) + segmento + " " + mov;
        };
        // Comparison is with a zero Currency, so a zero or negative amount takes the form without
        // interest or discount and its date is not written.
        const bool juros = t.ValorMoraJuros > rtl::Currency(), desconto = t.ValorDesconto > rtl::Currency();
        std::string sp = inicio(1, "P") + FC(tb.CodigoAgencia, 5) + FC(tb.DigitoAgencia, 1) + FC(tb.NumeroConta, 12);
        sp += FC(tb.DigitoConta, 1) + " " + NossoNumero240BB(t) + "111" + Emissao240BB(t.EmissaoBoleto);
        sp += FE(t.SeuNumero, 15) + DataTexto(t.DataVencimento, "ddmmyyyy");
        sp += CentsNoCampo(t, t.ValorDocumento, 15, "Valor do documento") + "00000" " ";
        sp += std::string(Especie240BB(t.EspecieDocumento)) + (t.AceiteDocumento == adSim ? "A" : "N");
        sp += DataTexto(t.DataDocumento, "ddmmyyyy");
        // Both branches must be 24 characters long: 1 + 8 + 15 with interest, 1 + 23 zeros
        // without. The discount below and the fine in segment R follow the same pattern.
        sp += juros ? "1" + DataTexto(t.DataMoraJuros, "ddmmyyyy") + CentsNoCampo(t, t.ValorMoraJuros, 15, "Valor dos juros")
                    : "3" + std::string(23, '0');
        sp += desconto ? "1" + DataTexto(t.DataDesconto, "ddmmyyyy") +
                             CentsNoCampo(t, t.ValorDesconto, 15, "Valor do desconto")
                       : "0" + std::string(23, '0');
        sp += CentsNoCampo(t, t.ValorIOF, 15, "Valor do IOF") + CentsNoCampo(t, t.ValorAbatimento, 15, "Valor do abatimento");
        sp += FE(t.SeuNumero, 25);
        const int protesto = DiasApos(t, t.DataProtesto, 2, "protesto"), baixa = DiasApos(t, t.DataBaixa, 3, "baixa");
        // A count of zero days selects the form without protest. The field is always three
        // characters: 5 days gives "105", none gives "300".
        sp += protesto ? "1" + FN(protesto, 2) : "300";
        // The write-off works the same way with a three-digit count, so it takes four characters:
        // 30 days gives "1030", none gives "2000".
        sp += baixa ? "1" + FN(baixa, 3) : "2000";
        sp += "09" + std::string(10, '0') + " ";
        linhas.push_back(sp);
        const TLegPessoa& s = t.Sacado;
        // The third type code is 9 for the payer, whereas the payee in the headers uses 3.
        std::string q = inicio(2, "Q") + TipoInscricao(s.TipoInscricao, "1", "2", "9") + FCDigitos(s.NumeroCPFCGC, 15);
        q += FE(s.Nome, 40) + FE(Endereco(s.Endereco, 40), 40) + FE(s.Endereco.Bairro, 15);
        q += FC(s.Endereco.GetCEP(), 8, true, '0') + FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ');
        q += "0" + std::string(15, '0') + std::string(71, ' ');
        linhas.push_back(q);
        const bool multa = t.ValorMulta > rtl::Currency();
        // Two groups of 24 characters are written as zeros before the fine. They cannot be dropped
        // when empty, because the fine has to start at position 66.
        std::string r = inicio(3, "R") + "0" + std::string(23, '0') + "0" + std::string(23, '0');
        // The fine is dated with the title's due date.
        r += multa ? "1" + DataTexto(t.DataVencimento, "ddmmyyyy") + CentsNoCampo(t, t.ValorMulta, 15, "Valor da multa")
                   : "0" + std::string(23, '0');
        r += std::string(90, ' ') + std::string(28, '0') + std::string(33, ' ');
        linhas.push_back(r);
    }
    // The lot count takes in the lot's own header and trailer as well as three segments per title:
    // two titles give 3 * 2 + 2 = 8.
    linhas.push_back(std::string(kCodigo001) + "0001" "5" + std::string(9, ' ') + FN(3 * n + 2, 6) +
                     std::string(23, '0') + std::string(23, ' ') + std::string(23, '0') + std::string(148, ' '));
    // The file count adds the file header and this trailer, so the same two titles give 3 * 2 + 4
    // = 10, which is also the final size of linhas.
    linhas.push_back(std::string(kCodigo001) + "9999" "9" + std::string(9, ' ') + "000001" + FN(3 * n + 4, 6) +
                     std::string(211, ' '));
    return true;
}

bool TLegBanco001::GerarRemessaCNAB400(TLegCobranca& c, std::vector<std::string>& linhas) {
    // As in the 240 layout, the header comes from the first title, so an empty collection cannot
    // be written. The header date is that title's DataProcessamento, not the collection's
    // DataArquivo.
    const TLegTitulo& p = c.Titulos.Items(0);
    const TLegCedente& pc = p.Cedente;
    const std::string h = "01REMESSA01" + FE("COBRANCA", 8) + std::string(7, ' ') +
                          FC(pc.ContaBancaria.CodigoAgencia, 4, false, ' ') + FC(pc.ContaBancaria.DigitoAgencia, 1, false, ' ') +
                          FE(pc.CodigoCedente, 8) + FC(pc.DigitoCodigoCedente, 1, false, ' ') + FE(pc.Convenio, 6) +
                          FE(pc.Nome, 30) + kCodigo001 + FE(kNome001, 15) + DataTexto(p.DataProcessamento, "ddmmyy") +
                          FN(c.NumeroArquivo, 7) + std::string(287, ' ') + "000001";
    // Remessa400 receives the finished header and a function that formats one detail record. The
    // lambda captures nothing, so everything in a record comes from the title and the sequence
    // number it is given.
    return Remessa400(c, linhas, kCodigo001, kNome001, h, [](TLegTitulo& t, int sequencia) {
        const TLegCedente& ced = t.Cedente;
        const TLegPessoa& s = t.Sacado;
        const std::string mov = CodigoOcorrenciaRemessa(t, MovimentoRemessa400BB(t.TipoOcorrencia));
        std::string d;
        // The pieces appended below add up to exactly 400 characters, so the string does not have
        // to grow while it is built.
        d.reserve(400);
        d += "1" + TipoInscricao(ced.TipoInscricao, "01", "02", "03") + FCDigitos(ced.NumeroCPFCGC, 14);
        d += FC(ced.ContaBancaria.CodigoAgencia, 4) + FC(ced.ContaBancaria.DigitoAgencia, 1) + FE(ced.CodigoCedente, 8);
        d += FC(ced.DigitoCodigoCedente, 1, false, ' ') + FE(ced.Convenio, 6) + FE(t.SeuNumero, 25);
        // The blocks of zeros and blanks are fixed-width fillers that put the carteira at 107-108
        // and the movement at 109-110, where the return reader looks for them too.
        d += FC(t.NossoNumero, 16, true, '0') + "    " "AI " + FC(t.Variacao, 3) + "0" "00000" "0" "000000" "     ";
        d += FE(t.Carteira, 2) + mov + FE(t.NumeroDocumento, 10) + DataTexto(t.DataVencimento, "ddmmyy");
        d += CentsNoCampo(t, t.ValorDocumento, 13, "Valor do documento") + kCodigo001 + "0000" "0";
        d += std::string(EspecieRemessa400BB(t.EspecieDocumento)) + (t.AceiteDocumento == adSim ? "A" : "N");
        d += DataTexto(t.DataDocumento, "ddmmyy") + "00" "00" + CentsNoCampo(t, t.ValorMoraJuros, 13, "Valor dos juros");
        // Unlike in segment P, date and amount are written even without a discount, because this
        // layout has no indicator in front of them.
        d += DataTexto(t.DataDesconto, "ddmmyy") + CentsNoCampo(t, t.ValorDesconto, 13, "Valor do desconto");
        d += CentsNoCampo(t, t.ValorIOF, 13, "Valor do IOF") + CentsNoCampo(t, t.ValorAbatimento, 13, "Valor do abatimento");
        d += TipoInscricao(s.TipoInscricao, "01", "02", "03") + FCDigitos(s.NumeroCPFCGC, 14) + FE(s.Nome, 37);
        d += "   " + FE(Endereco(s.Endereco, 37), 37) + std::string(15, ' ') + FC(s.Endereco.GetCEP(), 8, true, '0');
        d += FE(s.Endereco.Cidade, 15) + FC(s.Endereco.GetEstado(), 2, false, ' ') + std::string(43, ' ');
        // The sequence number closes the record at 395-400; the header took "000001".
        d += FN(sequencia, 6);
        return d;
    });
}

bool TLegBanco001::LerRetorno(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The two readers are passed by bare name as plain functions, which works only while they are
    // static members. They therefore cannot use the state of a bank object.
    return LerRetornoPorTamanho(c, linhas, LerRetornoCNAB240, LerRetornoCNAB400);
}

bool TLegBanco001::LerRetornoCNAB240(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The header is processed before linhas[0] is used for the payee's data below, so keep this
    // call first.
    LerCabecalhoRetorno240(c, linhas, kCodigo001, kNome001);
    LerSegmentosRetorno240(
        c, linhas, CedenteDoCabecalho240(linhas[0], 41),
        [](const std::string& l, TLegTitulo& t) {
            t.TipoOcorrencia = TipoOcorrenciaRetorno240BB(static_cast<int>(Numero(Sub(l, 16, 17))));
            // Carteira 18 is not read from the file, so a six-digit convênio
            // always takes the five digits at 44-48.
            if (t.Cedente.Convenio.size() == 7) t.NossoNumero = Sub(l, 45, 54);
            else if (t.Cedente.Convenio.size() == 6) t.NossoNumero = Sub(l, 44, 48);
            t.ValorDocumento = ValorDoTitulo(l, 82, 96, t);
            t.SeuNumero = Sub(l, 106, 130);
            t.Sacado.TipoInscricao = LerTipo(Sub(l, 18, 18), "1", "2");
            t.Sacado.NumeroCPFCGC = Sub(l, 19, 33);
            t.Sacado.Nome = rtl::Trim(Sub(l, 74, 103));
            t.ValorDespesaCobranca = ValorCampo(l, 199, 213);
            t.MotivoRejeicaoComando = Sub(l, 214, 223);
            // The raw codes must be stored first, since the description is derived from that
            // field. Its ten characters hold up to five two-digit codes.
            t.DescricaoMotivoRejeicaoComando = MotivosRetorno240BB(t.MotivoRejeicaoComando);
        },
        LerSegmentoURetorno240);
    return true;
}

bool TLegBanco001::LerRetornoCNAB400(TLegCobranca& c, const std::vector<std::string>& linhas) {
    // The name returned by the header step is passed on to the detail step, so the two calls
    // cannot be swapped.
    const std::string nome = LerCabecalhoRetorno400(
        c, linhas, kCodigo001, kNome001,
        {false, " não é um arquivo de retorno de cobrança com layout CNAB400", 101, 107, false});
    LerDetalhesRetorno400(c, linhas, kCodigo001, nome, [](const std::string& l, TLegTitulo& t) {
        t.Cedente.ContaBancaria.CodigoAgencia = Sub(l, 18, 21);
        t.Cedente.ContaBancaria.DigitoConta = Sub(l, 22, 22);
        t.SeuNumero = Sub(l, 38, 62);
        t.NossoNumero = Sub(l, 63, 73);
        t.MotivoRejeicaoComando = Sub(l, 81, 82);
        // Looked up from the field just stored, so the assignment above has to stay first. The
        // occurrence text and type below depend on OcorrenciaOriginal in the same way.
        t.DescricaoMotivoRejeicaoComando = TextoDoCampo(Rejeicoes400(), t.MotivoRejeicaoComando);
        t.Carteira = Sub(l, 107, 108);
        t.OcorrenciaOriginal = Sub(l, 109, 110);
        t.DescricaoOcorrenciaOriginal = TextoDoCampo(kOcorrencias400, t.OcorrenciaOriginal);
        t.TipoOcorrencia = TipoOcorrenciaRetorno400(static_cast<int>(Numero(t.OcorrenciaOriginal)));
        LerValoresRetorno400BB(l, t);
    });
    return true;
}

void LerValoresRetorno400BB(const std::string& l, TLegTitulo& t) {
    // One date field at 111-116 sets both the occurrence date and the credit date.
    t.DataOcorrencia = t.DataCredito = Data(Sub(l, 111, 116), false);
    t.NumeroDocumento = Sub(l, 117, 126);
    t.ValorDocumento = ValorDoTitulo(l, 153, 165, t);
    t.ValorDespesaCobranca = ValorCampo(l, 189, 201);
    // From here to ValorOutrosCreditos the amounts are adjoining 13-character fields from 215 to
    // 292. ValorPago is read out of file order, which does no harm because each call names its own
    // positions.
    t.ValorIOF = ValorCampo(l, 215, 227);
    t.ValorAbatimento = ValorCampo(l, 228, 240);
    t.ValorDesconto = ValorCampo(l, 241, 253);
    t.ValorMoraJuros = ValorCampo(l, 267, 279);
    t.ValorPago = ValorCampo(l, 254, 266);
    t.ValorOutrosCreditos = ValorCampo(l, 280, 292);
    t.Sacado.Nome = Sub(l, 347, 376);
}

// These two functions give other units read-only access to tables that are private to this one.
// Both tables have static storage, so the spans stay valid.
std::span<const TCodigoTextoLeg> OcorrenciasRetorno400BB() { return kOcorrencias400; }
std::span<const TCodigoTextoLeg> RejeicoesRetorno400BB() { return Rejeicoes400(); }

// Takes the movement code from positions 16-17 of segment T. Several codes may share a result,
// such as 6 and 17 for a settled title, so the original code cannot be recovered from the enum
// value.
TTipoOcorrencia TipoOcorrenciaRetorno240BB(int codigo) {
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3:
    case 30: return toRetornoRegistroRecusado;
    case 6:
    case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    // An unknown code becomes the generic occurrence instead of an error, so reading goes on.
    default: return toRetornoOutrasOcorrencias;
    }
}

const char* MovimentoRemessa400BB(TTipoOcorrencia t) {
    switch (t) {
    case toRemessaDebitarEmConta: return "03";
    case toRemessaAlterarNumeroControle: return "07";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaDispensarJuros: return "11";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    // Only the codes listed above are specific to this function; other occurrences get whatever
    // the shared CNAB 400 mapping returns.
    default: return unidade::MovimentoComum400(t);
    }
}

// Turns a run of two-digit codes into one text. Each reason found is preceded by a blank, so a
// result that is not empty starts with one: "0809" gives " Nosso numero invalido. Nosso numero
// duplicado." when proprios overrides neither code.
std::string MotivosRetorno240BB(const std::string& codigos, std::span<const unidade::TCodigoTextoLeg> proprios) {
    std::string r;
    // Writing the bound as i + 2 <= size avoids an unsigned underflow on an empty string and
    // ignores a single leftover character.
    for (size_t i = 0; i + 2 <= codigos.size(); i += 2) {
        const std::string par = codigos.substr(i, 2);
        // Blanks or letters end the list, so codes after a gap are not read. The test also
        // guarantees that std::stoi gets two digits and cannot throw.
        if (par.find_first_not_of("0123456789") != std::string::npos) break;
        const int codigo = std::stoi(par);
        // The caller's table is searched first, so it can replace the text of a code that the
        // common table also has.
        const char* texto = unidade::TextoDoCodigo(proprios, codigo);
        if (!texto) texto = unidade::TextoDoCodigo(kMotivos240, codigo);
        // A code found in neither table is skipped without ending the loop. "00" has no entry in
        // the common table, so zero padding adds no text by itself.
        if (texto) r += std::string(" ") + texto;
    }
    return r;
}

}  // namespace quarv::legado
