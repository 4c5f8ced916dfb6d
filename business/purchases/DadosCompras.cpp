/*
 * Holds a purchase entry while it is edited: one header row, its item rows and several side tables
 * tied to them by NUMPEDIDO. Amounts travel in two directions: rateiar spreads a header amount
 * over the items, and somarAoCabecalho adds each item's differences back to the header. The flags
 * FAcumulando, FRateando, FPercorrendoItens and FRenumerando tell the events which direction is
 * running, so that one does not set off the other. Those differences are taken against a snapshot
 * of the current item, which lembrarItem must refresh before a row is changed. A save goes through
 * AntesGravar for corrections and checks, AntesConfirmar for dependent writes, and AposGravar for
 * clearing up.
 */
#include "business/purchases/DadosCompras.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "business/finance/AutorizacaoFinanceiro.h"
#include "business/purchases/CFOPEntrada.h"
#include "business/purchases/DFeDestinados.h"
#include "business/purchases/ComprasInterno.h"
#include "business/purchases/DMSintegraR50.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "framework/Interfaces.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/Files.h"
#include "framework/CadastrosBasicos.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "registers/ContatosDados.h"

namespace quarv {

using namespace compras;

using db::TDataSetState;
using db::TFieldType;
using rtl::Currency;


namespace {

Currency absoluto(Currency v) { return v < Currency() ? -v : v; }

// One statement on a transaction of its own, committed.
void executar(const std::string& sql, const std::function<void(db::TIBSQL&)>& parametros, db::TIBDatabase* bd) {
    // This transaction is separate from TRLocal, so what is written here stays even if the entry
    // being edited is later given up. Commit comes last, after the statement has run and been
    // closed, and an exception on the way leaves before reaching it.
    db::TIBTransaction tr(bd);
    db::TIBSQL q(bd, &tr);
    db::TTransactionGuard guarda(tr);
    q.SQL().SetText(sql);
    parametros(q);
    q.ExecQuery();
    q.Close();
    guarda.Commit();
}

// The amounts of the retention row that AntesGravar looks at when deciding whether the row is
// kept; one positive amount among them is enough.
const char* const ValoresRetencao[8] = {"VALOR_FUNRURAL", "VALOR_ISSQN", "VALOR_INSS",   "VALOR_IR",
                                        "VALOR_CSLL",     "VALOR_PIS",   "VALOR_COFINS", "VALOR_OUTRAS"};

}  // namespace

// Pairs a header amount with the item field that receives its share; the names often differ, as
// with DESCONTO and VDESCONTO, or VALOR_ICMS and VALOR_ICMS_ST. The handlers set in
// definirCabecalho keep references to these elements, which holds because the vector is static and
// constant. Copying the list there into a local one would leave them dangling.
const std::vector<TValorRateado>& ValoresRateados() {
    static const std::vector<TValorRateado> v = {
        {"FRETE", "VALOR_FRETE"},         {"SEGURO", "VALOR_SEGURO"},       {"DESPESAS", "VALOR_DESPESAS"},
        {"OUTROS", "VALOR_OUTROS"},       {"DESCONTO", "VDESCONTO"},        {"VALOR_ICMS", "VALOR_ICMS_ST"},
        {"VALOR_IPI", "VALOR_IPI"},       {"DESON_ICMS", "VALOR_DESON_ICMS"}, {"VALOR_ICMS_DIFAL", "VALOR_ICMS_DIFAL"},
        {"RETENCAO", "VALOR_RETENCAO"}};
    return v;
}

std::vector<Currency> RatearValor(Currency Valor, const std::vector<Currency>& Totais) {
    std::vector<Currency> partes(Totais.size());
    if (Totais.empty()) return partes;
    Currency soma;
    for (Currency t : Totais) soma += t;
    // With totals that add up to zero there is no proportion to follow and the division below
    // would be by zero. The first item then carries the whole amount, which keeps the items' sum
    // equal to the header.
    if (soma.IsZero()) {
        partes[0] = Valor;
        return partes;
    }
    const double r = Valor.ToDouble() / soma.ToDouble();
    Currency distribuido;
    size_t maior = 0;
    for (size_t i = 0; i < Totais.size(); ++i) {
        partes[i] = round2(Totais[i] * r);
        distribuido += partes[i];
        // Sizes are compared without sign, so a negative amount also finds its largest share. The
        // comparison is strict, so the earliest of several equal shares keeps the place.
        if (absoluto(partes[i]) > absoluto(partes[maior])) maior = i;
    }
    // What rounding left over, in either direction, falls on the largest share.
    partes[maior] += Valor - distribuido;
    return partes;
}

// Gives Retencao x Valor / Total with four decimals, rounded half away from zero, using integers
// alone. For a retention of 10.00 on a total of 30.00, an item of 10.00 gets 100000 x 100000 /
// 300000 = 33333 in raw units, that is 3.3333. A zero total gives zero.
Currency RetencaoExata(Currency Retencao, Currency Total, Currency Valor) {
    if (Total.IsZero()) return Currency();
    // Ten-thousandths: retention x value / total, in one exact step.
    const __int128 p = static_cast<__int128>(Retencao.Raw()) * Valor.Raw();
    // The product is held in 128 bits because two raw amounts multiplied can pass 64: 1,000,000.00
    // by 1,000,000.00 is already 10 to the 20th.
    const __int128 d = Total.Raw();
    __int128 q = p / d;
    __int128 resto = p % d;
    if (resto < 0) resto = -resto;
    // Integer division cuts towards zero, so the remainder decides the last unit: doubled, it is
    // compared with the divisor. The unit is added or taken according to the sign of the result.
    // With p = -5 and d = 2 the quotient -2 leaves 1, and 1 x 2 >= 2 moves it to -3.
    if (resto * 2 >= (d < 0 ? -d : d)) q += (p < 0) != (d < 0) ? -1 : 1;
    return Currency::FromRaw(static_cast<int64_t>(q));
}

// Cuts each item's exact retention to cents and gathers what was cut, to be put on the first item.
// For 10.00 on a total of 30.00 with three items of 10.00, each exact share is 3.3333, cut to
// 3.33; the residues add up to 0.0099, rounded to 0.01, so the first gets 3.34. Total comes from
// the caller, so the shares match Retencao when Valores add up to that Total.
std::vector<Currency> RatearRetencao(Currency Retencao, Currency Total, const std::vector<Currency>& Valores) {
    std::vector<Currency> partes(Valores.size());
    if (Total.IsZero() || Valores.empty()) return partes;
    int64_t residuos = 0;
    for (size_t i = 0; i < Valores.size(); ++i) {
        const Currency exato = RetencaoExata(Retencao, Total, Valores[i]);
        partes[i] = rtl::TruncCurr(exato, 2);
        residuos += (exato - partes[i]).Raw();
    }
    // The residues are added with four decimals and rounded once, at the end. Rounding each one
    // alone would lose them: 0.0033 rounds to zero three times, while 0.0099 gives one cent.
    partes[0] += rtl::RoundCurrHalfUp(Currency::FromRaw(residuos), 2);
    return partes;
}

// The position in the array is the number stored in SITUACAO_PEDIDO, so the texts cannot be
// reordered and a new one goes at the end, together with the limit 4. A number outside 0 to 4 is
// shown as "-".
std::string TextoSituacaoPedido(int Situacao) {
    static const char* const t[] = {"Pendente", "Confirmado", "Encerrado", "Cancelado", "Despachado"};
    return Situacao >= 0 && Situacao <= 4 ? t[Situacao] : "-";
}

// ---------------------------------------------------------------------------

TDMCompras::TDMCompras(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno), FSnapshot(std::make_unique<TItemValores>()) {
    SetName("DMCompras");
    definirCabecalho();
    definirItens();
    // The items move their products' stock: every station's entry takes the
    // stock rows in the products' order, as the sales do.
    TabelaDetalhe.ApplyOrderField = "PRODUTO";
    definirParcelas();
    definirSeriacao();
    definirICMSST();
    definirDFeDestinados();
    definirLados();
    ligarNomesDigitados();
}

TDMCompras::~TDMCompras() = default;

// Gives one row for each entry with its names already joined. The sender comes by an inner join,
// so an entry whose FORNECEDOR has no person does not appear, while the address, city, carrier and
// documents may be absent. definirCabecalho appends its own "where" to this text to reread a
// single row, so the text must not end in a "where" or "order by".
std::string TDMCompras::GetSQLPrincipal() {
    return "select CP.NUMPEDIDO, CP.TIPO, CP.DATAPEDIDO, CP.SITUACAO_PEDIDO, CP.TIPO_NOTA_FISCAL, CP.MODELO, CP.SERIE,\n"
           "CP.NOTAFISCAL, CP.NUMCTRLFORN, CP.FORNECEDOR, FO.NOME_RAZAOSOCIAL NOME_FORNECEDOR, FO.CPF_CNPJ,\n"
           "CI.CIDADE, CI.UF, CP.DATAFATURA, CP.DATAENTRADA, CP.DESTINO, CP.LOCALPAGTO, CP.NATUREZA_BC_CREDITO,\n"
           "CP.TIPO_DEVOLUCAO,\n"
           "(select cast(sum(ITC.QUANT) as DM_QUANT) from ITCOMPRA ITC where ITC.NUMPEDIDO = CP.NUMPEDIDO) TOTAL_QTD,\n"
           "CP.SUBTOTAL, CP.VALOR_ICMS, CP.DESCONTO, CP.FRETE, CP.SEGURO, CP.DESPESAS, CP.OUTROS, CP.VALOR_IPI,\n"
           "CP.DESON_ICMS, CP.VALOR_ICMS_DIFAL, CP.RETENCAO, CP.OBSERVACOES, CP.TRANSPORTADOR,\n"
           "PET.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR, CP.AD_ICM_TNOTA, CP.AD_DSC_TNOTA, CP.AD_FRT_TNOTA, CP.AD_DSP_TNOTA,\n"
           "CP.AD_OUT_TNOTA, CP.AD_SEG_TNOTA, CP.AD_IPI_TNOTA, CP.AD_DESON_ICMS_TNOTA, CP.ID_R50M, CP.ID_NOTAFISCAL,\n"
           "NF.NUMERO NOTAFISCAL_ENTRADA, DI.NUMERO NUMERO_DI, CP.CHAVE_DFE, CP.MODULO_ORIGEM, CP.LANCAMENTO_ORIGEM,\n"
           "CP.TOTAL_NOTA, CP.MODALIDADE_FRETE\n"
           "from COMPRAS CP\n"
           "inner join PESSOAS FO on (FO.CODIGO = CP.FORNECEDOR)\n"
           "left join ENDERECOS EN on (EN.ID = FO.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join PESSOAS PET on (PET.CODIGO = CP.TRANSPORTADOR)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = CP.ID_NOTAFISCAL)\n"
           "left join DOC_IMPORTACAO DI on (DI.NUMPEDIDO = CP.NUMPEDIDO)";
}

void TDMCompras::definirCabecalho() {
    db::TIBDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* origem,
                     int tag = 0, bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, origem, tag, obrigatorio);
    };
    campo("NUMPEDIDO", TFieldType::ftInteger, 0, "Pedido nº", "CP.NUMPEDIDO", 1, true)->DisplayFormat = "0000000";
    campo("TIPO", TFieldType::ftFixedChar, 2, "Tipo de entrada", "CP.TIPO", 0, true)->OnChange = [this](db::TField& f) {
        // For the codes beginning with C, such as CP, CM and CC, blank dates receive the shop's
        // day; a date already there is kept. The test for an empty code comes before its first
        // letter is read.
        if (!EmEdicao() || f.AsString().empty() || f.AsString()[0] != 'C') return;
        const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
        if (TabelaPrincipal.FieldByName("DATAFATURA")->IsNull()) TabelaPrincipal.FieldByName("DATAFATURA")->SetAsDateTime(hoje);
        if (TabelaPrincipal.FieldByName("DATAENTRADA")->IsNull())
            TabelaPrincipal.FieldByName("DATAENTRADA")->SetAsDateTime(hoje);
    };
    campo("DATAPEDIDO", TFieldType::ftDate, 0, "Data do pedido", "CP.DATAPEDIDO");
    db::TField* situacao = campo("SITUACAO_PEDIDO", TFieldType::ftInteger, 0, "Situação do pedido", "CP.SITUACAO_PEDIDO");
    situacao->OnGetText = [](db::TField& f, std::string& s, bool) {
        s = f.IsNull() ? std::string() : TextoSituacaoPedido(f.AsInteger());
    };
    // The handler runs as a validation so that an exception from it, such as the user giving up
    // the required observation, refuses the new situation.
    situacao->OnValidate = [this](db::TField& f) { observarSituacaoPedido(f); };
    db::TField* tnf = campo("TIPO_NOTA_FISCAL", TFieldType::ftInteger, 0, "Tipo de emissão", "CP.TIPO_NOTA_FISCAL");
    tnf->OnGetText = [](db::TField& f, std::string& s, bool) {
        s = f.IsNull() ? std::string() : f.AsInteger() == 0 ? "Própria" : f.AsInteger() == 1 ? "Terceiros" : f.AsString();
    };
    tnf->OnValidate = [this](db::TField&) { VerificarNotaDuplicada(); };
    tnf->OnChange = [this](db::TField&) { atualizarCFEMItens(); };
    campo("MODELO", TFieldType::ftFixedChar, 3, "Modelo", "CP.MODELO");
    campo("SERIE", TFieldType::ftString, 4, "Série", "CP.SERIE");
    campo("NOTAFISCAL", TFieldType::ftInteger, 0, "Número", "CP.NOTAFISCAL")->OnValidate = [this](db::TField&) {
        VerificarNotaDuplicada();
    };
    campo("NUMCTRLFORN", TFieldType::ftInteger, 0, "Controle", "CP.NUMCTRLFORN");
    campo("FORNECEDOR", TFieldType::ftInteger, 0, "Remetente", "CP.FORNECEDOR", 0, true)->OnValidate =
        [this](db::TField& f) { validarFornecedor(f); };
    campo("NOME_FORNECEDOR", TFieldType::ftString, 120, "Nome/Razão Social do remetente", "FO.NOME_RAZAOSOCIAL");
    campo("CPF_CNPJ", TFieldType::ftString, 18, "CPF/CNPJ do remetente", "FO.CPF_CNPJ")->ReadOnly = true;
    campo("CIDADE", TFieldType::ftString, 60, "Cidade do remetente", "CI.CIDADE")->ReadOnly = true;
    campo("UF", TFieldType::ftFixedChar, 2, "UF do remetente", "CI.UF")->ReadOnly = true;
    campo("DATAFATURA", TFieldType::ftDate, 0, "Data de emissão", "CP.DATAFATURA", 0, true);
    campo("DATAENTRADA", TFieldType::ftDate, 0, "Data de entrada", "CP.DATAENTRADA", 0, true)->OnChange =
        [this](db::TField& f) {
            // With no fiscal module yet there is nothing to tell: SintegraR50() reads DATAENTRADA
            // itself when it creates the module. An empty date is passed on as zero.
            if (FSintegra) FSintegra->SetDataEntrada(f.IsNull() ? rtl::TDateTime(0) : f.AsDateTime());
        };
    campo("DESTINO", TFieldType::ftString, 30, "Destino", "CP.DESTINO");
    campo("LOCALPAGTO", TFieldType::ftString, 40, "Local de pagamento", "CP.LOCALPAGTO");
    campo("NATUREZA_BC_CREDITO", TFieldType::ftFixedChar, 2, "Natureza do crédito", "CP.NATUREZA_BC_CREDITO")
        ->OnSetText = [](db::TField& f, const std::string& s) {
        // Keeps the first two characters, so a whole line taken from ListaNaturezasCredito, with
        // its code, dash and description, is stored as the code alone. The blank line of that list
        // becomes null.
        if (aparar(s).empty()) f.Clear();
        else f.SetAsString(aparar(s).substr(0, 2));
    };
    campo("TIPO_DEVOLUCAO", TFieldType::ftInteger, 0, "Tipo da devolução", "CP.TIPO_DEVOLUCAO")->OnGetText =
        [this](db::TField& f, std::string& s, bool) {
            // TIPO_DEVOLUCAO has a meaning for returns of sales (DV) alone. New entries of every
            // type are given the value 1, so the column would otherwise show a return on an
            // ordinary purchase.
            if (TabelaPrincipal.FieldByName("TIPO")->AsString() != "DV") {
                s = "-";
                return;
            }
            const int v = f.AsInteger();
            s = f.AsString() + "-" + (v == 0 ? "Desistência" : v == 1 ? "Devolução" : "-");
        };
    db::TField* qtd = campo("TOTAL_QTD", TFieldType::ftBCD, 4, "Quant. total",
                            "(select cast(sum(ITC.QUANT) as DM_QUANT) from ITCOMPRA ITC where ITC.NUMPEDIDO = CP.NUMPEDIDO)");
    qtd->DisplayFormat = ",0.####";
    struct Valor {
        const char* nome;
        const char* rotulo;
    };
    for (const Valor& v : {Valor{"SUBTOTAL", "Sub-total R$"}, Valor{"VALOR_ICMS", "ICMS-ST R$"},
                           Valor{"DESCONTO", "Desconto R$"}, Valor{"FRETE", "Frete R$"}, Valor{"SEGURO", "Seguro R$"},
                           Valor{"DESPESAS", "Despesas R$"}, Valor{"OUTROS", "Outros R$"}, Valor{"VALOR_IPI", "IPI R$"},
                           Valor{"DESON_ICMS", "Deson. ICMS R$"}, Valor{"VALOR_ICMS_DIFAL", "DIFAL R$"},
                           Valor{"RETENCAO", "Retenção R$"}}) {
        db::TField* f = campo(v.nome, TFieldType::ftBCD, 4, v.rotulo, (std::string("CP.") + v.nome).c_str());
        f->Origin = std::string("CP.") + v.nome;
        f->DisplayFormat = ",0.00";
    }
    // A second pass, because the fields are looked up by name and must already exist. For these
    // amounts the validation first refuses a value when there are no items, then the change
    // spreads it. SUBTOTAL is not in the list: it comes from the items and is not spread over
    // them.
    for (const TValorRateado& r : ValoresRateados()) {
        db::TField* f = t.FieldByName(r.Cabecalho);
        f->OnValidate = [this](db::TField& c) { validarValorAgregado(c); };
        f->OnChange = [this, &r](db::TField&) { rateiar(r); };
    }
    campo("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "CP.OBSERVACOES");
    campo("TRANSPORTADOR", TFieldType::ftInteger, 0, "Transportador", "CP.TRANSPORTADOR")->OnValidate =
        [this](db::TField& f) {
            if (f.IsNull()) {
                FNomeTransportador.clear();
                escreverNome(*TabelaPrincipal.FieldByName("NOME_TRANSPORTADOR"), rtl::Variant());
                return;
            }
            // NomePessoa finds a name for anyone in PESSOAS, so the name alone does not prove a
            // carrier; the row in TRANSPORTADORES does. FNomeTransportador and the shown name
            // change after that check, and a refused code leaves both as they were.
            const std::string nome = NomePessoa(f.AsInteger());
            bool achou = false;
            ConsultarLinhas(
                "select 1 from TRANSPORTADORES where CODIGO = :CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                [&](db::TIBSQL&) { achou = true; }, FBancoDados);
            if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
            FNomeTransportador = nome;
            escreverNome(*TabelaPrincipal.FieldByName("NOME_TRANSPORTADOR"), nome);
        };
    campo("NOME_TRANSPORTADOR", TFieldType::ftString, 120, "Nome/Razão Social do transportador", "PET.NOME_RAZAOSOCIAL");
    struct Flag {
        const char* nome;
        const char* rotulo;
    };
    // Each flag says whether its amount enters TOTALNOTA, with "S" for yes. TOTALGERAL takes no
    // notice of them.
    for (const Flag& f : {Flag{"AD_ICM_TNOTA", "+ ICMS-ST"}, Flag{"AD_DSC_TNOTA", "+ Desconto"},
                          Flag{"AD_FRT_TNOTA", "+ Frete"}, Flag{"AD_DSP_TNOTA", "+ Despesas"},
                          Flag{"AD_OUT_TNOTA", "+ Outros"}, Flag{"AD_SEG_TNOTA", "+ Seguro"},
                          Flag{"AD_IPI_TNOTA", "+ IPI"}, Flag{"AD_DESON_ICMS_TNOTA", "+ Deson. ICMS"}})
        AdicionarCampo(t, f.nome, TFieldType::ftFixedChar, 1, f.rotulo)->Origin = std::string("CP.") + f.nome;
    campo("ID_R50M", TFieldType::ftInteger, 0, "ID Registro 50", "CP.ID_R50M");
    campo("MODALIDADE_FRETE", TFieldType::ftFixedChar, 1, "Modalidade do frete", "CP.MODALIDADE_FRETE");
    campo("ID_NOTAFISCAL", TFieldType::ftInteger, 0, "ID Nota Fiscal", "CP.ID_NOTAFISCAL");
    campo("NOTAFISCAL_ENTRADA", TFieldType::ftInteger, 0, "Nº Nota Fiscal Entrada", "NF.NUMERO")->ReadOnly = true;
    campo("NUMERO_DI", TFieldType::ftString, 10, "Número do documento de importação", "DI.NUMERO")->ReadOnly = true;
    db::TField* chave = campo("CHAVE_DFE", TFieldType::ftFixedChar, 44, "Chave do DF-e", "CP.CHAVE_DFE");
    // (positions 7 to 18, the issuer's CNPJ base, may hold letters)
    chave->EditMask = "9999 99AA AAAA AAAA AA99 9999 9999 9999 9999 9999 9999;0;_";
    // The mask's blanks are not kept: the key's characters are stored.
    chave->OnSetText = [](db::TField& c, const std::string& t) {
        if (rtl::Trim(t).empty()) c.Clear();
        else c.SetAsString(CaracteresChave(t));
    };
    chave->OnValidate = [this](db::TField& f) {
        // While FValidandoChave is set the key is taken as it stands, without the digit check, the
        // download question or the filling in of fields.
        if (FValidandoChave) return;
        const std::string k = CaracteresChave(f.AsString());
        if (k.empty()) return;
        if (k.size() != 44 || !ValidarChaveAcesso(k)) throw rtl::Exception(rtl::Format("Chave '%s' inválida!", {k}));
        // A key equal to FChaveImportada has passed the check above but goes no further: neither
        // the download is offered nor are the sender and note fields filled in from it again.
        if (k == FChaveImportada) return;
        // Counted from zero, the key holds the issuer from 6 to 19, the model at 20 and 21, the
        // series from 22 to 24 and the number from 25 to 33. Going through std::stoi drops the
        // leading zeros, so series "001" is stored as "1".
        const std::string modelo = k.substr(20, 2);
        const int serie = std::stoi(k.substr(22, 3));
        // Model 55 alone offers the download, with No as the preset answer. On Yes the import
        // takes over and the return skips the filling in from the key below.
        if (modelo == "55" && ui::MessageDlg("Deseja fazer o download do documento fiscal?", ui::mtConfirmation,
                                             ui::mbYesNo, ui::mbNo) == ui::mrYes) {
            ImportarNFePorChave(k);
            return;
        }
        // The sender from the key: none for the series 890-899, a CPF for 920-969.
        std::string documento;
        // The issuer takes 14 positions and a CPF has 11 digits, set to the right, so it begins
        // three places later, at 9 instead of 6. For the series 890 to 899 the document stays
        // empty and the sender already on the entry is left alone.
        if (serie >= 920 && serie <= 969) documento = k.substr(9, 11);
        else if (serie < 890 || serie > 899) documento = k.substr(6, 14);
        if (!documento.empty()) {
            const std::string formatado = FormatarCPFCNPJ(documento);
            int pessoa = 0;
            // The search runs again after the people window, because the code of a person just
            // registered is known only from the table. The loop ends with a person found or with
            // an exception; closing the window without registering brings the question back.
            for (;;) {
                ConsultarLinhas(
                    "select first 1 CODIGO from PESSOAS where CPF_CNPJ = :DOC order by CODIGO",
                    [&](db::TIBSQL& q) { q.ParamByName("DOC")->SetAsString(formatado); },
                    [&](db::TIBSQL& q) { pessoa = q.Fields(0)->AsInteger(); }, FBancoDados);
                if (pessoa != 0) break;
                // Not registered: registered now in the people window, or
                // refused (the right to it looked at before asking).
                ExigirTelaDoMenu("Pessoas1");
                if (ui::MessageDlg(rtl::Format("CPF/CNPJ '%s' não localizado.\r\rCadastrar agora?", {formatado}),
                                   ui::mtConfirmation, ui::mbYesNo, ui::mbNo) != ui::mrYes)
                    throw rtl::Exception(rtl::Format("Remetente %s não localizado", {formatado}));
                cadastrarFornecedor(formatado, [](TDMContatos& pessoas) {
                    // What is left to type is the name: it gets the focus once the window shows.
                    ui::Application().Post([w = ui::TWeak<TDMContatos>(&pessoas)] {
                        // The posted function runs later, when the window may already be gone; the
                        // weak reference then gives null and nothing is focused.
                        if (TDMContatos* m = w.get())
                            m->FocarCampoNaTela(*m->TabelaPrincipal.FieldByName("NOME_RAZAOSOCIAL"));
                    });
                });
            }
            // This assignment runs validarFornecedor, which may ask questions and refuse the
            // sender. It comes before the model, series and number, so a refusal leaves those
            // three untouched.
            TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(pessoa);
        }
        rtl::TFlagGuard g(FValidandoChave);
        TabelaPrincipal.FieldByName("MODELO")->SetAsString(modelo);
        TabelaPrincipal.FieldByName("SERIE")->SetAsString(std::to_string(serie));
        // The number goes last because its validation looks for the same note by sender, model and
        // series; set earlier, it would compare with the values of the previous note.
        TabelaPrincipal.FieldByName("NOTAFISCAL")->SetAsInteger(std::stoi(k.substr(25, 9)));
    };
    // The note's total as stored for the reports and lists that read it: the
    // calculated TOTALNOTA, written at every save.
    campo("TOTAL_NOTA", TFieldType::ftBCD, 4, "Total da nota R$", "CP.TOTAL_NOTA")->DisplayFormat = ",0.00";
    campo("MODULO_ORIGEM", TFieldType::ftString, 30, "Módulo de origem", "CP.MODULO_ORIGEM")->ReadOnly = true;
    campo("LANCAMENTO_ORIGEM", TFieldType::ftString, 30, "Lançamento de origem", "CP.LANCAMENTO_ORIGEM")->ReadOnly = true;
    db::TField* tg = t.AddField("TOTALGERAL", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    tg->SetDisplayLabel("Total geral R$");
    tg->DisplayFormat = ",0.00";
    db::TField* tn = t.AddField("TOTALNOTA", TFieldType::ftBCD, 4, db::TFieldKind::fkCalculated);
    tn->SetDisplayLabel("Total nota R$");
    tn->DisplayFormat = ",0.00";
    // TOTALGERAL takes the amounts whole, while TOTALNOTA takes those whose flag is "S"; the
    // retention is taken off both and the DIFAL enters neither. With a subtotal of 100.00, freight
    // of 10.00 flagged "N" and a discount of 5.00 flagged "S", TOTALGERAL is 105.00 and TOTALNOTA
    // is 95.00. AntesGravar copies TOTALNOTA into the stored TOTAL_NOTA.
    t.OnCalcFields = [](db::TDataSet& ds) {
        auto m = [&](const char* c) { return moeda(ds, c); };
        auto se = [&](const char* flag, Currency v) { return flagS(ds, flag) ? v : Currency(); };
        ds.FieldByName("TOTALGERAL")
            ->SetAsCurrency(round2(m("SUBTOTAL") + m("VALOR_ICMS") + m("FRETE") + m("SEGURO") + m("DESPESAS") +
                                   m("OUTROS") - m("DESCONTO") + m("VALOR_IPI") - m("DESON_ICMS") - m("RETENCAO")));
        ds.FieldByName("TOTALNOTA")
            ->SetAsCurrency(round2(m("SUBTOTAL") + se("AD_ICM_TNOTA", m("VALOR_ICMS")) + se("AD_FRT_TNOTA", m("FRETE")) +
                                   se("AD_OUT_TNOTA", m("OUTROS")) - se("AD_DSC_TNOTA", m("DESCONTO")) +
                                   se("AD_IPI_TNOTA", m("VALOR_IPI")) + se("AD_SEG_TNOTA", m("SEGURO")) +
                                   se("AD_DSP_TNOTA", m("DESPESAS")) - se("AD_DESON_ICMS_TNOTA", m("DESON_ICMS")) -
                                   m("RETENCAO")));
    };
    // The columns this data set writes to COMPRAS. Names from joined tables and the calculated
    // totals are left out, and so are ID_NOTAFISCAL, MODULO_ORIGEM and LANCAMENTO_ORIGEM, which
    // are read here but not written. A new column needs its place in the select, a field above and
    // an entry in this list; without the last it is shown but not saved.
    std::vector<std::string> colunas = {"NUMPEDIDO",  "TIPO",        "DATAPEDIDO",       "SITUACAO_PEDIDO",
                                        "TIPO_NOTA_FISCAL", "MODELO", "SERIE",          "NOTAFISCAL",
                                        "NUMCTRLFORN", "FORNECEDOR", "DATAFATURA",       "DATAENTRADA",
                                        "DESTINO",    "LOCALPAGTO",  "NATUREZA_BC_CREDITO", "TIPO_DEVOLUCAO",
                                        "SUBTOTAL",   "VALOR_ICMS",  "DESCONTO",         "FRETE",
                                        "SEGURO",     "DESPESAS",    "OUTROS",           "VALOR_IPI",
                                        "DESON_ICMS", "VALOR_ICMS_DIFAL", "RETENCAO",    "OBSERVACOES",
                                        "TRANSPORTADOR", "AD_ICM_TNOTA", "AD_DSC_TNOTA", "AD_FRT_TNOTA",
                                        "AD_DSP_TNOTA", "AD_OUT_TNOTA", "AD_SEG_TNOTA",  "AD_IPI_TNOTA",
                                        "AD_DESON_ICMS_TNOTA", "ID_R50M", "CHAVE_DFE", "TOTAL_NOTA",
                                        "MODALIDADE_FRETE"};
    DefinirSQLAtualizacao(t, "COMPRAS", colunas, {"NUMPEDIDO"}, GetSQLPrincipal() + "\nwhere CP.NUMPEDIDO = :NUMPEDIDO");
    t.GeneratorField.Generator = "GEN_COMPRA_NUMPEDIDO";
    t.GeneratorField.Field = "NUMPEDIDO";
    t.BeforePost = [this](db::TDataSet& ds) {
        // The situation belongs to purchase orders (PC) and is cleared on any other type. The
        // validation is unhooked meanwhile, because observarSituacaoPedido would open its dialog
        // for a change the user did not make, and it is put back straight after.
        if (ds.FieldByName("TIPO")->AsString() != "PC" && !ds.FieldByName("SITUACAO_PEDIDO")->IsNull()) {
            db::TField* s = ds.FieldByName("SITUACAO_PEDIDO");
            auto v = s->OnValidate;
            s->OnValidate = nullptr;
            s->Clear();
            s->OnValidate = v;
        }
    };
    t.AfterPost = [this](db::TDataSet& ds) { FChaveDFe = ds.FieldByName("CHAVE_DFE")->AsString(); };
    t.AfterEdit = [this](db::TDataSet&) {
        // The side rows go into editing together with the header, with a blank row appended where
        // none exists, so their fields can be typed into at once. Blank import, retention and new
        // XML rows are dropped again in AntesGravar.
        EditarImportacao();
        EditarFrete();
        EditarRetencao();
        EditarXML();
    };
    t.BeforeDelete = [this](db::TDataSet& ds) {
        if (!AutorizarAlteracao(
                *this, [](const TUsuario& u) { return u.ExcluirEntrada; },
                "Exclusão de Entrada Nº " + ds.FieldByName("NUMPEDIDO")->AsString())) {
            // After a refusal no supervisor may stay remembered, or a later operation would run in
            // that name. The abort stops the deletion before the payables are touched.
            FSupervisor = 0;
            rtl::Abort();
        }
        // The payables of the entry go first, while the header row and its NUMPEDIDO can still be
        // read.
        ExcluirContasPagar(ds.FieldByName("NUMPEDIDO")->AsInteger());
    };
}

void TDMCompras::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    FParametros = std::make_unique<TParametros>(FBancoDados);
    FUsuario = Usuario.Codigo;
    PreenchimentoAutomatico = false;
    FCalculandoTotalItem = false;
    LerConfiguracao("compras.cst_icms_aquisicao_uso_e_consumo", "", true, FCSTConsumo, FBancoDados);
    FFormatoAntigoNumDoc = LerConfiguracaoBool("compras.parcelamento.usar_formato_antigo_numdoc", false, false, FBancoDados);
    FTamanhoMinimoObservacao =
        LerConfiguracaoInt("compras.tamanho_minimo_observacao_situacao_pedido", 0, true, FBancoDados);
    AdicionarRegistroDestacado("TIPO", 0, std::string("PC"), 0x008000, "Pedido");
    AdicionarRegistroDestacado("TIPO", 0, std::string("RD"), 0x808000, "Ret. Devol.");
    AdicionarRegistroDestacado("TIPO", 0, std::string("DV"), 0x800000, "Dev. Venda");
    AdicionarRegistroDestacado("TIPO", 0, std::string("RA"), 0x008080, "Rascunho");
    // The first letter of the parameter decides which field identifies a product while typing, and
    // an empty parameter counts as C. With C, PRODUTO can be typed and REFERENCIA cannot; with R
    // it is the other way round; with B both are read-only.
    const char id = FParametros->GetParametro("IDPROCOMPRA").empty() ? 'C' : FParametros->GetParametro("IDPROCOMPRA")[0];
    TabelaDetalhe.FieldByName("PRODUTO")->ReadOnly = id == 'B' || id == 'R';
    TabelaDetalhe.FieldByName("REFERENCIA")->ReadOnly = id != 'R';
}

void TDMCompras::DataModuleDestroy() {
    FNFe.reset();
    // The fiscal module was built with pointers to TabelaDetalhe and TabelaPrincipal, so it is
    // freed before the base class takes its own data down.
    ui::FreeAndNil(FSintegra);
    FDFeDestinados.reset();
    liberarPesquisas();
    TDMCadastro1xNQUARV::DataModuleDestroy();
}

void TDMCompras::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    FDFeDestinados.reset();
    // Each table is closed before it gets the new connection and transaction, so no rows of the
    // former database stay behind. A side table added to this class must join this list, or it
    // keeps the old connection.
    for (db::TIBDataSet* d : {&dstParcelamento, &dstImportacao, &dstEntradaFrete, &dstRetencao, &dstProdutosFornec,
                              &dstXML, &TBPagar, &dstSeriacao, &dstICMSST, &dstNF}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    if (FParametros) FParametros->SetDatabase(FBancoDados);
    if (FSintegra) {
        FSintegra->SetBancoDados(FBancoDados);
        FSintegra->SetTransacao(&TRLocal);
    }
    atualizarBancoPesquisas();
}

// Creates the fiscal module at its first use and hands back the same one from then on. Code that
// must not create it tests FSintegra instead, as atualizarItemFiscal and Desistir do.
TDMSintegraR50& TDMCompras::SintegraR50() {
    if (!FSintegra) {
        FSintegra = new TDMSintegraR50(this, &TabelaDetalhe, &TabelaPrincipal);
        // Whole or not at all: a set-up cut short (its settings and lists
        // read on a connection just lost) is made again at the next use,
        // never kept without its connection or transaction.
        struct TInteiro {
            TDMSintegraR50*& s;
            bool feito = false;
            ~TInteiro() {
                if (!feito) ui::FreeAndNil(s);
            }
        } inteiro{FSintegra};
        FSintegra->AplicandoAtualizacoes = [this] { return FGravando; };
        // The module works on the same TabelaDetalhe and changes its items. This callback lets it
        // have the snapshot taken before an edit, so that the post adds to the header just what
        // that edit changed.
        FSintegra->AntesEditarItem = [this] { lembrarItem(); };
        FSintegra->SetBancoDados(FBancoDados ? FBancoDados : GetBancoDados());
        FSintegra->SetTransacao(&TRLocal);
        // An entry may already be on screen when the module is created, long after DATAENTRADA
        // last changed, so the date is handed over here as well.
        if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty()) {
            db::TField* entrada = TabelaPrincipal.FieldByName("DATAENTRADA");
            FSintegra->SetDataEntrada(entrada->IsNull() ? rtl::TDateTime(0) : entrada->AsDateTime());
        }
        // From here on the module is whole; an exception on any line above makes the destructor of
        // TInteiro free it and leave FSintegra null.
        inteiro.feito = true;
    }
    return *FSintegra;
}

void TDMCompras::RecalcularDadosFiscais(ui::TProgressBar* ProgressBar) {
    if (!EmEdicao()) throw rtl::Exception("Dados não estão em modo de edição");
    // The pass runs inside percorrerItens so that moving from row to row does not take the
    // snapshot again at each one; the one for the row left current is taken at the end.
    percorrerItens([&] { SintegraR50().Recalcular(ProgressBar); });
}

void TDMCompras::LimparDadosFiscais() {
    if (!EmEdicao()) throw rtl::Exception("Dados não estão em modo de edição");
    percorrerItens([&] { SintegraR50().Limpar(); });
}

void TDMCompras::atualizarItemFiscal() {
    // Tests FSintegra rather than calling SintegraR50(), so a change to an item does not create
    // the module. Renumbering alters ITEM alone, which is no reason to work out the item's taxes
    // again.
    if (!FSintegra || FRenumerando || !EmEdicao() || FSintegra->Interno()) return;
    FSintegra->AtualizarItem();
}

void TDMCompras::GetDataSets(TADataSets& DataSets) {
    DataSets.clear();
    // The fiscal records first: the entry and its items point to them.
    if (FSintegra)
        DataSets = {&FSintegra->dstR50M, &FSintegra->dstR50D, &FSintegra->dstR54, &FSintegra->dstObservacoes,
                    &FSintegra->dstAjustesBenInc};
    DataSets.insert(DataSets.end(), {&TabelaPrincipal, &TabelaDetalhe,   &dstParcelamento,   &dstImportacao,
                &dstEntradaFrete, &dstProdutosFornec, &dstRetencao,      &dstXML, &dstSeriacao, &dstICMSST, &dstNF});
}

TTipoEntrada TDMCompras::GetTipoEntrada() {
    // A type code that is not recognised comes back negative and is treated as the entry type of
    // value 0, so callers do not have to deal with an invalid one.
    const int t = TipoEntradaPorCodigo(TabelaPrincipal.FieldByName("TIPO")->AsString());
    return static_cast<TTipoEntrada>(t < 0 ? 0 : t);
}

int TDMCompras::GetTipoNotaFiscal() { return TabelaPrincipal.FieldByName("TIPO_NOTA_FISCAL")->AsInteger(); }

int TDMCompras::numeroEntrada() { return TabelaPrincipal.FieldByName("NUMPEDIDO")->AsInteger(); }

// Gives an empty string when the code has no person, so a caller that must tell an unknown code
// from a person without a name needs a query of its own.
std::string TDMCompras::NomePessoa(int Codigo) {
    std::string nome;
    ConsultarLinhas(
        "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) { nome = q.Fields(0)->AsString(); }, FBancoDados);
    return nome;
}

// Making a person a supplier (or reactivating one) for an entry needs the
// client-alteration level, or a supervisor who has it; the refusal is
// raised, not shown too.
void TDMCompras::AutorizarAtivacaoFornecedor(const std::string& Documento, const std::string& Nome) {
    // The authorization may change FSupervisor. When it passes without a supervisor, the one who
    // had already authorised the alteration of this entry is put back instead of being lost; after
    // a refusal none is kept.
    const int supervisor = FSupervisor;
    if (!AutorizarAlteracao(
            *this, [](const TUsuario& u) { return u.AlterarPessoa >= 1; },
            rtl::Format("Ativação do fornecedor %s - %s para entrada de nota fiscal", {Documento, Nome}), false)) {
        FSupervisor = 0;
        throw rtl::Exception("Autorizador sem permissões suficientes");
    }
    if (FSupervisor == 0) FSupervisor = supervisor;
}

// Asked at every save: the select stays prepared on the connection. While
// the entry's transaction runs it reads there, so a supplier marked by the
// entry (and not committed yet) counts.
bool TDMCompras::EhFornecedor(int Codigo) {
    bool sim = false;
    if (TRLocal.InTransaction()) {
        db::TIBSQL& q = db::InstrucaoCacheada(*(FBancoDados ? FBancoDados : GetBancoDados()), TRLocal,
                                              "select count(*) from FORNECEDORES where CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsInteger(Codigo);
        q.ExecQuery();
        sim = q.Fields(0)->AsInteger() > 0;
        q.Close();
        return sim;
    }
    db::ConsultarCacheada(
        *(FBancoDados ? FBancoDados : GetBancoDados()), "select count(*) from FORNECEDORES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Codigo); },
        [&](db::TIBSQL& q) { sim = q.Fields(0)->AsInteger() > 0; });
    return sim;
}

std::string TDMCompras::despesaPadrao(const char* Sufixo, const std::string& Padrao) {
    std::string v;
    // The key is "entradas.", the code of the entry's type and Sufixo, with nothing put between
    // the last two, so any separator has to come in Sufixo itself.
    LerConfiguracao("entradas." + CodigoTipoEntrada(GetTipoEntrada()) + Sufixo, Padrao, true, v, FBancoDados);
    return v;
}

// Loads the rows of the current entry and notes its number in the table's Tag. With SoSeOutra a
// table already open for that number is left alone, which keeps its position and pending changes;
// without it the rows are read again in any case.
void TDMCompras::abrirPorEntrada(db::TIBDataSet& DataSet, bool SoSeOutra) {
    const int n = numeroEntrada();
    if (SoSeOutra && DataSet.Active() && DataSet.Tag == n) return;
    DataSet.Close();
    DataSet.ParamByName("NUMPEDIDO")->SetAsInteger(n);
    DataSet.Open();
    DataSet.Tag = n;
}

void TDMCompras::editarOuIncluir(db::TIBDataSet& DataSet) {
    // A row already being edited is left as it is. Going on would call Edit or Append on it again
    // or, after a change of number, close the table and lose what was typed.
    if (db::InEditModes(DataSet.State())) return;
    abrirPorEntrada(DataSet, true);
    if (DataSet.IsEmpty()) DataSet.Append();
    else DataSet.Edit();
}

void TDMCompras::EditarImportacao() { editarOuIncluir(dstImportacao); }
void TDMCompras::EditarFrete() { editarOuIncluir(dstEntradaFrete); }
void TDMCompras::EditarXML() { editarOuIncluir(dstXML); }
void TDMCompras::AbrirXML() { abrirPorEntrada(dstXML, true); }

// Answers whether the entry has a retention row. The table is read again when it is closed or
// holds another entry's rows, so asking repeatedly costs no query.
bool TDMCompras::AbrirRetencao() {
    if (dstRetencao.Active() && dstRetencao.Tag == numeroEntrada()) return !dstRetencao.IsEmpty();
    abrirPorEntrada(dstRetencao, false);
    return !dstRetencao.IsEmpty();
}

void TDMCompras::EditarRetencao() {
    if (db::InEditModes(dstRetencao.State())) return;
    AbrirRetencao();
    if (dstRetencao.IsEmpty()) dstRetencao.Append();
    else dstRetencao.Edit();
}

void TDMCompras::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    FChaveDFe.clear();
    FDespesaPadrao.clear();
    FGrupoPadrao.clear();
    FNomeFornecedor.clear();
    FNomeTransportador.clear();
    RetencaoTotal = Currency();
    for (Currency& c : FRetencaoAnterior) c = Currency();
    {
        SemControles sc(DataSet);
        // Without this flag the zeros assigned below would run validarValorAgregado, which refuses
        // a header amount while there are no items, and a new entry could not be started.
        rtl::TFlagGuard g(FAcumulando);
        auto f = [&](const char* n) { return DataSet.FieldByName(n); };
        f("TIPO")->SetAsString("CP");
        const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
        f("DATAPEDIDO")->SetAsDateTime(hoje);
        f("SITUACAO_PEDIDO")->SetAsInteger(0);
        f("TIPO_DEVOLUCAO")->SetAsInteger(1);
        f("DATAFATURA")->SetAsDateTime(hoje);
        f("DATAENTRADA")->SetAsDateTime(hoje);
        f("TIPO_NOTA_FISCAL")->SetAsInteger(1);
        std::string modelo;
        LerConfiguracao("entradas.modelo_padrao", "55", true, modelo, FBancoDados);
        f("MODELO")->SetAsString(modelo);
        f("SERIE")->SetAsString("1");
        for (const char* n : {"SUBTOTAL", "VALOR_ICMS", "VALOR_IPI", "FRETE", "SEGURO", "DESPESAS", "OUTROS", "DESCONTO",
                              "DESON_ICMS", "RETENCAO", "VALOR_ICMS_DIFAL"})
            f(n)->SetAsCurrency(Currency());
        f("TOTAL_QTD")->SetAsFloat(0);
        for (const char* n : {"AD_ICM_TNOTA", "AD_FRT_TNOTA", "AD_DSP_TNOTA", "AD_OUT_TNOTA", "AD_IPI_TNOTA",
                              "AD_SEG_TNOTA"})
            f(n)->SetAsString("N");
        // The discount and the relieved ICMS count in the note's total from the start, while the
        // amounts in the loop above wait to be ticked. Until then a new entry's TOTALNOTA is the
        // subtotal less these two and the retention.
        f("AD_DSC_TNOTA")->SetAsString("S");
        f("AD_DESON_ICMS_TNOTA")->SetAsString("S");
    }
    FMaiorItem = 0;
    UltimaParcela = 0;
    abrirPorEntrada(static_cast<db::TIBDataSet&>(TabelaDetalhe), false);
    abrirPorEntrada(dstParcelamento, false);
    abrirPorEntrada(dstProdutosFornec, false);
    AbrirICMSST();
    EditarImportacao();
    EditarFrete();
    EditarRetencao();
    EditarXML();
    // The call creates the module when needed, which is why the next line can use FSintegra
    // directly.
    SintegraR50().SetDataEntrada(DataSet.FieldByName("DATAENTRADA")->AsDateTime());
    FSintegra->Editar();
}

void TDMCompras::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // The key and names are remembered before the early return, so they follow the row also during
    // a save or in internal mode, when the side tables are left alone.
    FChaveDFe = DataSet.FieldByName("CHAVE_DFE")->AsString();
    FNomeFornecedor = DataSet.FieldByName("NOME_FORNECEDOR")->AsString();
    FNomeTransportador = DataSet.FieldByName("NOME_TRANSPORTADOR")->AsString();
    // The side tables are reopened just for a stored entry being looked at. During a save or an
    // edit, opening them again would throw away rows that are still pending.
    if (FGravando || FModoInterno || DataSet.State() != TDataSetState::dsBrowse) return;
    AbrirItens();
    AbrirParcelas();
    abrirPorEntrada(dstImportacao, true);
    AbrirProdutosFornecedor();
    abrirPorEntrada(dstEntradaFrete, true);
    AbrirSeriacao();
    AbrirICMSST();
    SintegraR50().SetDataEntrada(DataSet.FieldByName("DATAENTRADA")->IsNull()
                                     ? rtl::TDateTime(0)
                                     : DataSet.FieldByName("DATAENTRADA")->AsDateTime());
    FSintegra->Sincronizar();
}

void TDMCompras::AbrirItens() {
    abrirPorEntrada(TabelaDetalhe, false);
    // Remembers the highest ITEM of the loaded rows. TabelaDetalheAfterPost raises it as items are
    // posted, and the renumbering after a delete sets it again.
    FMaiorItem = GetUltimoValor(TabelaDetalhe, "ITEM");
}

// Reads the rows again even for the same entry: validarFornecedor calls this when the sender
// changes while NUMPEDIDO stays the same, a case the test by number would skip.
void TDMCompras::AbrirProdutosFornecedor() { abrirPorEntrada(dstProdutosFornec, false); }

// Adds up the items from the start, where somarAoCabecalho works with differences, so that
// TOTAL_QTD and SUBTOTAL match the rows about to be saved. The other header amounts are not
// recomputed here. The current row is found again by its bookmark, which an empty table does not
// have to go back to.
void TDMCompras::RecalcularTotais() {
    if (!TabelaDetalhe.Active()) return;
    double qtd = 0;
    Currency soma;
    {
        SemControles sc(TabelaDetalhe);
        percorrerItens([&] {
            const db::TField& quant = *TabelaDetalhe.FieldByName("QUANT");
            const db::TField& total = *TabelaDetalhe.FieldByName("VALORTOTAL");
            const db::TBookmark b = TabelaDetalhe.GetBookmark();
            for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
                qtd += quant.AsFloat();
                soma += total.AsCurrency();
            }
            if (!TabelaDetalhe.IsEmpty()) TabelaDetalhe.GotoBookmark(b);
        });
    }
    rtl::TFlagGuard g(FAcumulando);
    TabelaPrincipal.FieldByName("TOTAL_QTD")->SetAsFloat(qtd);
    TabelaPrincipal.FieldByName("SUBTOTAL")->SetAsCurrency(soma);
}

// Looks for another entry with the same sender, model, series and number, and warns without
// refusing. Purchase orders, own notes and entries still without sender or number are not checked.
// The entry's own NUMPEDIDO is left out of the count, or a stored entry would find itself at every
// alteration.
void TDMCompras::VerificarNotaDuplicada() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.FieldByName("TIPO")->AsString() == "PC" || t.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() != 1 ||
        t.FieldByName("FORNECEDOR")->AsInteger() <= 0 || t.FieldByName("NOTAFISCAL")->AsInteger() <= 0)
        return;
    int n = 0;
    ConsultarLinhas(
        "select count(*) from COMPRAS CP where CP.TIPO_NOTA_FISCAL = :TIPO_NF and CP.FORNECEDOR = :FORNECEDOR "
        "and CP.MODELO = :MODELO and CP.SERIE = :SERIE and CP.NOTAFISCAL = :NOTAFISCAL "
        "and CP.NUMPEDIDO <> :NUMPEDIDO and CP.TIPO <> 'PC'",
        [&](db::TIBSQL& q) {
            q.ParamByName("TIPO_NF")->SetAsInteger(1);
            q.ParamByName("FORNECEDOR")->SetAsInteger(t.FieldByName("FORNECEDOR")->AsInteger());
            q.ParamByName("MODELO")->SetAsString(t.FieldByName("MODELO")->AsString());
            q.ParamByName("SERIE")->SetAsString(t.FieldByName("SERIE")->AsString());
            q.ParamByName("NOTAFISCAL")->SetAsInteger(t.FieldByName("NOTAFISCAL")->AsInteger());
            q.ParamByName("NUMPEDIDO")->SetAsInteger(numeroEntrada());
        },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    if (n > 0)
        ui::MessageDlg(rtl::Format("Nota de Entrada %s do fornecedor %s já está lançada!",
                                   {aparar(t.FieldByName("MODELO")->AsString()) + "-" + t.FieldByName("SERIE")->AsString() +
                                        "-" + t.FieldByName("NOTAFISCAL")->AsString(),
                                    NomePessoa(t.FieldByName("FORNECEDOR")->AsInteger())}),
                       ui::mtWarning, ui::mbOK);
}

// A plain percentage of the items' subtotal: 5 on 200.00 gives 10.00.
Currency TDMCompras::PercentualSubtotal(double Percentual) {
    return moeda(TabelaPrincipal, "SUBTOTAL") * (Percentual / 100.0);
}

bool TDMCompras::SemOrigem() {
    return TabelaPrincipal.FieldByName("MODULO_ORIGEM")->IsNull() &&
           TabelaPrincipal.FieldByName("LANCAMENTO_ORIGEM")->IsNull();
}

std::unique_ptr<rtl::TStringList> TDMCompras::ListaNaturezasCredito() {
    auto l = std::make_unique<rtl::TStringList>();
    // The blank first line lets the user choose no nature of credit; the field's OnSetText turns
    // it into null.
    l->Add("");
    ConsultarLinhas(
        "select CODIGO, DESCRICAO from TIPO_NATUREZA_CRED_PIS_COFINS order by CODIGO", [](db::TIBSQL&) {},
        [&](db::TIBSQL& q) { l->Add(q.Fields(0)->AsString() + " - " + q.Fields(1)->AsString()); }, FBancoDados);
    return l;
}

// Has the codes in the same positions as ListaNaturezasCredito, blank line included, so an index
// chosen in one list is valid in the other.
std::unique_ptr<rtl::TStringList> TDMCompras::ListaCodigosNaturezaCredito() {
    auto l = ListaNaturezasCredito();
    for (int i = 0; i < l->Count(); ++i) l->SetStrings(i, (*l)[i].substr(0, 2));
    return l;
}

// Counts as an import when the sender's address is in the state "EX", or when an import document
// number has been typed. The second case covers a foreign purchase whose sender has a Brazilian
// address or none.
bool TDMCompras::EntradaDeImportacao() {
    bool exterior = false;
    ConsultarLinhas(
        "select first 1 CI.UF from PESSOAS PE inner join ENDERECOS EN on (EN.ID = PE.ENDERECO) "
        "inner join CIDADES CI on (CI.CODIGO = EN.CIDADE) where PE.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger()); },
        [&](db::TIBSQL& q) { exterior = q.Fields(0)->AsString() == "EX"; }, FBancoDados);
    if (exterior) return true;
    return dstImportacao.Active() && !dstImportacao.IsEmpty() &&
           !aparar(dstImportacao.FieldByName("NUMERO")->AsString()).empty();
}

bool TDMCompras::NovaEntradaSemItens() {
    // An item table that has not been opened counts as having no items.
    return TabelaPrincipal.State() == TDataSetState::dsInsert && (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty());
}

// ---- Sender ----

void TDMCompras::validarFornecedor(db::TField& Campo) {
    // Clearing the sender is accepted without a check. The names from the previous sender are not
    // touched by this path.
    if (Campo.IsNull()) return;
    const int codigo = Campo.AsInteger();
    bool achou = false;
    std::string nome, doc, cidade, uf;
    int situacao = 0;
    ConsultarLinhas(
        "select PE.NOME_RAZAOSOCIAL, PE.CPF_CNPJ, coalesce(PE.SITUACAO, 0), CI.CIDADE, CI.UF from PESSOAS PE "
        "left join ENDERECOS EN on (EN.ID = PE.ENDERECO) left join CIDADES CI on (CI.CODIGO = EN.CIDADE) "
        "where PE.CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            nome = q.Fields(0)->AsString();
            doc = q.Fields(1)->AsString();
            situacao = q.Fields(2)->AsInteger();
            cidade = q.Fields(3)->AsString();
            uf = q.Fields(4)->AsString();
        },
        FBancoDados);
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    const std::string tipo = TabelaPrincipal.FieldByName("TIPO")->AsString();
    const std::string invalido = rtl::Format("Remetente %s - %s é inválido para entrada de nota fiscal", {doc, nome});
    bool marcar = false, reativar = false;
    // For the types CP, CM and CC the sender must be a registered supplier; the other types accept
    // any person, since a return or a transfer need not come from one.
    if ((tipo == "CP" || tipo == "CM" || tipo == "CC") && !EhFornecedor(codigo)) {
        if (ui::MessageDlg(rtl::Format("Para lançamento de entrada de compra o remetente %s - %s deve ser marcado como "
                                       "fornecedor. Continuar?",
                                       {doc, nome}),
                           ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            throw rtl::Exception(invalido);
        marcar = true;
    }
    if (situacao == 1) {
        if (ui::MessageDlg(rtl::Format("Cadastro do remetente %s - %s está inativo, deseja reativar?", {doc, nome}),
                           ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            throw rtl::Exception(invalido);
        reativar = true;
    }
    // Both questions are answered before the authorization is asked for and before anything is
    // written, so saying no to either leaves the registers as they were. One authorization serves
    // for marking and reactivating together.
    if (marcar || reativar) {
        AutorizarAtivacaoFornecedor(doc, nome);
        // Goes through executar and is committed at once, apart from the entry: the person remains
        // a supplier even if the entry is given up. "matching (CODIGO)" makes it harmless for
        // someone already registered.
        executar(
            "update or insert into FORNECEDORES (CODIGO) values (:CODIGO) matching (CODIGO)",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); }, FBancoDados);
        if (reativar)
            executar(
                "update PESSOAS set SITUACAO = 0 where CODIGO = :CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(codigo); }, FBancoDados);
    }
    FNomeFornecedor = nome;
    escreverNome(*TabelaPrincipal.FieldByName("NOME_FORNECEDOR"), nome);
    // These fields are read-only for the user and belong to joined tables, so they are filled in
    // here to show the new sender before the row is read again from the database.
    AtribuirCalculado(*TabelaPrincipal.FieldByName("CPF_CNPJ"), doc);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("CIDADE"), cidade);
    AtribuirCalculado(*TabelaPrincipal.FieldByName("UF"), uf);
    // The sender is part of what identifies a note, so the search for a duplicate is made again
    // for the new one.
    VerificarNotaDuplicada();
    if (TabelaDetalhe.Active()) {
        AbrirProdutosFornecedor();
        GravarVinculosFornecedor();
    }
    // On-term instalments without an agreement owe the new sender.
    if (dstParcelamento.Active() && !dstParcelamento.IsEmpty()) {
        SemControles sc(dstParcelamento);
        const db::TBookmark b = dstParcelamento.GetBookmark();
        for (dstParcelamento.First(); !dstParcelamento.Eof(); dstParcelamento.Next())
            if (dstParcelamento.FieldByName("TIPO")->AsInteger() == 1 &&
                dstParcelamento.FieldByName("TIPO_CONVENIO")->AsInteger() == 0) {
                dstParcelamento.Edit();
                dstParcelamento.FieldByName("CONVENIO")->SetAsInteger(codigo);
                dstParcelamento.Post();
            }
        // Posting and moving left the table on another row; the bookmark takes the user back to
        // the instalment that was current.
        dstParcelamento.GotoBookmark(b);
    }
}

// The retained CFEM of the items follows the emission: an own note's items
// retain their product's percentage, a supplier's note's none.
void TDMCompras::atualizarCFEMItens() {
    db::TIBDataSet& d = TabelaDetalhe;
    // Only the items of this entry (a new entry's are opened after its defaults).
    if (!EmEdicao() || !d.Active() || d.Tag != numeroEntrada()) return;
    // An item still being typed is posted first, because the walk below leaves its row.
    if (db::InEditModes(d.State())) d.Post();
    if (d.IsEmpty()) return;
    const bool propria = GetTipoNotaFiscal() == 0;
    SemControles sc(d);
    const db::TBookmark b = d.GetBookmark();
    // This walk is not wrapped in percorrerItens: TabelaDetalheAfterScroll remembers each row as
    // it is reached, and the post then compares the row with its own earlier values.
    for (d.First(); !d.Eof(); d.Next()) {
        const std::string produto = aparar(d.FieldByName("PRODUTO")->AsString());
        if (produto.empty()) continue;
        d.Edit();
        if (propria) {
            double cfem = 0;
            ConsultarLinhas(
                "select coalesce(CEFEM, 0) from PRODUTOS where CODIGO = :C",
                [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsString(produto); },
                [&](db::TIBSQL& q) { cfem = q.Fields(0)->AsFloat(); }, FBancoDados);
            d.FieldByName("CEFEM_RETIDO")->SetAsFloat(cfem);
        } else {
            d.FieldByName("CEFEM_RETIDO")->Clear();
        }
        d.Post();
    }
    d.GotoBookmark(b);
}

// ---- Header values: spreading and carrying ----

void TDMCompras::validarValorAgregado(db::TField&) {
    if (FAcumulando) return;   // the items' own corrections (also the last item's delete)
    // With no items there is nothing to carry the amount, and the header would hold a value that
    // no sum of items explains.
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) throw rtl::Exception("É necessário informar os ítens");
}

// Writes an amount typed on the header into the items, in proportion to VALORTOTAL. Freight of
// 10.00 over items of 60.00 and 40.00 puts 6.00 and 4.00 on them. When FAcumulando is set the
// amount came from the items themselves, and spreading it would overwrite what was typed on each.
void TDMCompras::rateiar(const TValorRateado& Valor) {
    if (FAcumulando || !TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return;
    // While this is set TabelaDetalheAfterPost does not add to the header, which already holds the
    // whole amount; otherwise each share would be counted a second time.
    rtl::TFlagGuard g(FRateando);
    SemControles sc(TabelaDetalhe);
    percorrerItens([&] {
        db::TField& total = *TabelaDetalhe.FieldByName("VALORTOTAL");
        db::TField& parte = *TabelaDetalhe.FieldByName(Valor.Item);
        std::vector<Currency> totais;
        // The totals are gathered in a first pass because no share can be worked out before their
        // sum is known. The second pass visits the rows in the same order, so index i stands for
        // the same item in both.
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) totais.push_back(total.AsCurrency());
        const std::vector<Currency> partes = RatearValor(moeda(TabelaPrincipal, Valor.Cabecalho), totais);
        size_t i = 0;
        for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next(), ++i) {
            // A row whose share has not changed is not edited, which spares a post and an update
            // at the save.
            if (parte.AsCurrency() == partes[i]) continue;
            lembrarItem();   // the row's values before the change, for its post
            TabelaDetalhe.Edit();
            parte.SetAsCurrency(partes[i]);
            TabelaDetalhe.Post();
        }
        TabelaDetalhe.First();
    });
}

void TDMCompras::percorrerItens(const std::function<void()>& Passagem) {
    {
        // While the flag is set, scrolling does not take the snapshot again, which would read
        // every remembered field at each row of a long entry. Code that edits a row inside
        // Passagem has to call lembrarItem itself, as rateiar does.
        rtl::TFlagGuard g(FPercorrendoItens);
        Passagem();
    }
    // The snapshot is renewed for the row the pass ended on. When an item is being edited it is
    // left alone, because it still holds the values from before that edit.
    if (TabelaDetalhe.State() == TDataSetState::dsBrowse) lembrarItem();
}

// Reads what somarAoCabecalho and the CFEM total compare between two states of an item, plus three
// texts. An amount added to the header's sums needs a member in TItemValores, a line here and one
// in somarAoCabecalho.
TDMCompras::TItemValores TDMCompras::valoresItem() {
    TItemValores v;
    db::TDataSet& d = TabelaDetalhe;
    v.Quant = d.FieldByName("QUANT")->AsFloat();
    v.Total = moeda(d, "VALORTOTAL");
    v.Desconto = moeda(d, "VDESCONTO");
    v.Frete = moeda(d, "VALOR_FRETE");
    v.Seguro = moeda(d, "VALOR_SEGURO");
    v.Despesas = moeda(d, "VALOR_DESPESAS");
    v.Outros = moeda(d, "VALOR_OUTROS");
    v.IcmsST = moeda(d, "VALOR_ICMS_ST");
    v.IcmsMono = moeda(d, "VALOR_ICMS_MONO_RETEN");
    v.FcpST = moeda(d, "VALOR_ICMS_FCP_ST");
    v.Ipi = moeda(d, "VALOR_IPI");
    v.Deson = moeda(d, "VALOR_DESON_ICMS");
    v.Difal = moeda(d, "VALOR_ICMS_DIFAL");
    v.Cfem = moeda(d, "VALOR_CFEM_RETIDO");
    v.Descricao = d.FieldByName("DESCRICAO")->AsString();
    v.Referencia = d.FieldByName("REFERENCIA")->AsString();
    v.CodigoBarras = d.FieldByName("CODIGO_BARRAS")->AsString();
    return v;
}

void TDMCompras::lembrarItem() {
    // With the table closed or empty the snapshot holds default values, and an item compared with
    // it counts in full.
    lembrarItem(TabelaDetalhe.Active() && !TabelaDetalhe.IsEmpty() ? valoresItem() : TItemValores());
}

void TDMCompras::lembrarItem(TItemValores Valores) {
    *FSnapshot = std::move(Valores);
    FValorUnitLembrado = TabelaDetalhe.Active() ? moeda(TabelaDetalhe, "VALORUNIT") : Currency();
    FValorTotalLembrado = TabelaDetalhe.Active() ? moeda(TabelaDetalhe, "VALORTOTAL") : Currency();
}

void TDMCompras::somarAoCabecalho(int Sinal, const TItemValores& Novo, const TItemValores& Antigo) {
    db::TIBDataSet& t = TabelaPrincipal;
    // Outside an edit the header is left as stored; assigning to its fields then would raise an
    // exception.
    if (!db::InEditModes(t.State())) return;
    auto somar = [&](const char* campo, Currency dif) {
        if (dif.IsZero()) return;
        t.FieldByName(campo)->SetAsCurrency(moeda(t, campo) + dif * static_cast<int64_t>(Sinal));
    };
    // The assignments below run the header fields' own events. This flag keeps them from spreading
    // the new sum back over the items, and from refusing it when the last item has just been
    // deleted.
    rtl::TFlagGuard g(FAcumulando);
    somar("SUBTOTAL", Novo.Total - Antigo.Total);
    const double q = Novo.Quant - Antigo.Quant;
    if (q != 0) t.FieldByName("TOTAL_QTD")->SetAsFloat(t.FieldByName("TOTAL_QTD")->AsFloat() + q * Sinal);
    somar("DESCONTO", Novo.Desconto - Antigo.Desconto);
    somar("FRETE", Novo.Frete - Antigo.Frete);
    somar("SEGURO", Novo.Seguro - Antigo.Seguro);
    somar("DESPESAS", Novo.Despesas - Antigo.Despesas);
    somar("OUTROS", Novo.Outros - Antigo.Outros);
    // The header has a single ICMS-ST amount, made up of three amounts of the item: the ST itself,
    // its FCP and the retained single-phase ICMS.
    somar("VALOR_ICMS", (Novo.IcmsST - Antigo.IcmsST) + (Novo.FcpST - Antigo.FcpST) + (Novo.IcmsMono - Antigo.IcmsMono));
    somar("VALOR_IPI", Novo.Ipi - Antigo.Ipi);
    somar("DESON_ICMS", Novo.Deson - Antigo.Deson);
    somar("VALOR_ICMS_DIFAL", Novo.Difal - Antigo.Difal);
}

void TDMCompras::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // The highest number is raised before the early return, and std::max keeps it when an item
    // with a lower number is posted again.
    FMaiorItem = std::max(FMaiorItem, DataSet.FieldByName("ITEM")->AsInteger());
    if (FRenumerando) return;
    TItemValores novo = valoresItem();
    // During a spread the header already has the amount, so only the CFEM difference on the next
    // line is counted.
    if (!FRateando) somarAoCabecalho(1, novo, *FSnapshot);
    RetencaoTotal += novo.Cfem - FSnapshot->Cfem;
    // The new values become the reference, so posting the same item again adds just what changed
    // since this post.
    lembrarItem(std::move(novo));
    acompanharTotalNasParcelas();
}

void TDMCompras::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // The deleted row can no longer be read, so its amounts come from the snapshot, which
    // describes that row until lembrarItem runs at the end of this method.
    if (!FRateando) somarAoCabecalho(-1, *FSnapshot, TItemValores());
    RetencaoTotal -= FSnapshot->Cfem;
    // With this parameter on, the items are numbered again from 1 without gaps: after deleting the
    // third of four, 1, 2, 4 becomes 1, 2, 3. With it off the gap stays.
    if (FParametros && FParametros->GetManterNumeracaoItens()) {
        // Makes TabelaDetalheAfterPost return early, since a new number changes no amount. The
        // snapshot still describes the deleted row here, and a comparison with it would put wrong
        // differences on the header.
        rtl::TFlagGuard g(FRenumerando);
        SemControles sc(DataSet);
        const int atual = DataSet.RecNo();
        int n = 0;
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            ++n;
            if (DataSet.FieldByName("ITEM")->AsInteger() == n) continue;
            DataSet.Edit();
            AtribuirCalculado(*DataSet.FieldByName("ITEM"), n);
            DataSet.Post();
        }
        // After deleting the last row the former position may no longer exist, hence the check
        // against the number of rows.
        if (atual > 0 && atual <= DataSet.RecordCount()) DataSet.SetRecNo(atual);
        FMaiorItem = n;
    }
    lembrarItem();
    acompanharTotalNasParcelas();
}

void TDMCompras::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    LocalizarSeriacaoItem();
    // The snapshot is taken when a row is reached in browse, which is before any edit of it. In
    // edit or insert state it must keep the earlier values for the post to compare with.
    if (DataSet.State() == TDataSetState::dsBrowse && !FPercorrendoItens) lembrarItem();
}

void TDMCompras::TabelaDetalheAfterOpen(db::TDataSet& DataSet) {
    percorrerItens([&] {
        TDMCadastro1xNQUARV::TabelaDetalheAfterOpen(DataSet);
        // RetencaoTotal starts from the rows just loaded; from then on the post and delete events
        // keep it up to date with differences.
        RetencaoTotal = RetencaoItens();
    });
}

// Adds the CFEM retained on the items and the FUNRURAL, which is held once in the retention row
// rather than on the items. That table counts only if it is already open; it is not opened here.
// Rounding is done once, on the sum.
rtl::Currency TDMCompras::RetencaoItens() {
    Currency soma;
    if (TabelaDetalhe.Active()) {
        SemControles sc(TabelaDetalhe);
        percorrerItens([&] {
            const db::TField& cfem = *TabelaDetalhe.FieldByName("VALOR_CFEM_RETIDO");
            const int atual = TabelaDetalhe.RecNo();
            for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) soma += cfem.AsCurrency();
            if (atual > 0) TabelaDetalhe.SetRecNo(atual);
        });
    }
    if (dstRetencao.Active() && !dstRetencao.IsEmpty()) soma += moeda(dstRetencao, "VALOR_FUNRURAL");
    return round2(soma);
}

// ---- Editing, saving, cancelling ----

void TDMCompras::Alterar() {
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() &&
        !AutorizarAlteracao(
            *this, [](const TUsuario& u) { return u.AlterarEntrada; },
            "Alteração de Entrada Nº " + TabelaPrincipal.FieldByName("NUMPEDIDO")->AsString())) {
        FSupervisor = 0;
        return;
    }
    // The base class may clear or replace FSupervisor when the edit begins, so whoever authorised
    // this alteration is put back afterwards.
    const int supervisor = FSupervisor;
    TDMCadastro1xNQUARV::Alterar();
    if (supervisor) FSupervisor = supervisor;
    // The base class may not have entered the edit; the fiscal records follow only when the header
    // really did.
    if (EmEdicao()) {
        SintegraR50().Editar();
        CarregarNFeEntrada();
    }
}

void TDMCompras::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    db::TIBDataSet& t = TabelaPrincipal;
    // Rows still being typed are posted before anything else, because the totals and checks below
    // walk through the tables and would otherwise leave them or miss their values.
    PostarParcela();
    if (TabelaDetalhe.Active() && db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    // Serial rows no item filled go before the rows are written.
    if (dstSeriacao.Active()) {
        if (db::InEditModes(dstSeriacao.State())) dstSeriacao.Post();
        for (dstSeriacao.First(); !dstSeriacao.Eof();) {
            // Deleting brings the following row into place, so moving on happens just when nothing
            // was deleted; otherwise a row would be skipped.
            if (aparar(dstSeriacao.FieldByName("CODIGO")->AsString()).empty()) dstSeriacao.Delete();
            else dstSeriacao.Next();
        }
    }
    RecalcularTotais();
    // On an own note these three amounts are zeroed on the header together with their flags.
    // FAcumulando stops the zeros from being spread, so the values on the items stay.
    if (t.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() == 0) {
        rtl::TFlagGuard g(FAcumulando);
        for (const char* f : {"AD_ICM_TNOTA", "AD_IPI_TNOTA", "AD_DESON_ICMS_TNOTA"}) t.FieldByName(f)->SetAsString("N");
        for (const char* f : {"VALOR_ICMS", "VALOR_IPI", "DESON_ICMS"}) t.FieldByName(f)->SetAsCurrency(Currency());
    }
    DistribuirResiduoRetencao();
    // Copied after the subtotal, the flags and the retention have been settled, since TOTALNOTA is
    // calculated from them. A later step that changes one of those would leave the stored total
    // behind.
    t.FieldByName("TOTAL_NOTA")->SetAsCurrency(t.FieldByName("TOTALNOTA")->AsCurrency());
    if (dstImportacao.Active() && !dstImportacao.IsEmpty() && aparar(dstImportacao.FieldByName("NUMERO")->AsString()).empty()) {
        // A row that was appended but not yet posted is dropped with Cancel; one already among the
        // rows has to be deleted, and posted first if it is being edited. The retention row below
        // follows the same pattern.
        if (dstImportacao.State() == TDataSetState::dsInsert) dstImportacao.Cancel();
        else {
            if (db::InEditModes(dstImportacao.State())) dstImportacao.Post();
            dstImportacao.Delete();
        }
    }
    VerificarNotaDuplicada();
    if (!ValidarParcelamento()) {
        Cancelar = true;
        return;
    }
    // Item checks (none for an unfinished entry).
    const std::string tipo = t.FieldByName("TIPO")->AsString();
    if (tipo != "RA" && TabelaDetalhe.Active()) {
        // The errors of all items are gathered and shown in one message, so the user does not meet
        // them one save at a time. The position and field of the first are kept to place the
        // cursor there.
        std::vector<std::string> erros;
        int primeiro = 0;
        const char* campoErro = "PRODUTO";
        {
            SemControles sc(TabelaDetalhe);
            percorrerItens([&] {
                for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
                    const int item = TabelaDetalhe.FieldByName("ITEM")->AsInteger();
                    const std::string produto = TabelaDetalhe.FieldByName("PRODUTO")->AsString();
                    const std::string descricao = TabelaDetalhe.FieldByName("DESCRICAO")->AsString();
                    std::string erro;
                    const char* campo = "PRODUTO";
                    // The tests form one chain, so each item reports at most its first problem. An
                    // item without a product, for instance, is not also reported for its missing
                    // CFOP.
                    if (aparar(produto).empty()) {
                        erro = rtl::Format("Produto não informado [Item: %d]", {item});
                    } else if (TabelaDetalhe.FieldByName("CFOP")->IsNull() ||
                               TabelaDetalhe.FieldByName("CFOP")->AsInteger() == 0) {
                        // Required of every item: the fiscal books and files go by it.
                        erro = rtl::Format("Informe o valor do campo '%s' [Item: %d]",
                                           {TabelaDetalhe.FieldByName("CFOP")->DisplayLabel(), item});
                        campo = "CFOP";
                    } else if (TabelaDetalhe.FieldByName("FATOR_UNIDADE")->AsFloat() == 0) {
                        erro = rtl::Format("Fator unitário não informado para o produto %s - %s [Item: %d]",
                                           {produto, descricao, item});
                        campo = "UNIDADE";
                    } else if (tipo == "DV" && (TabelaDetalhe.FieldByName("PEDIDO_NUMERO")->IsNull() ||
                                                TabelaDetalhe.FieldByName("PEDIDO_ITEM")->IsNull())) {
                        erro = rtl::Format("Pedido e item original não informados para o produto %s - %s [Item: %d]",
                                           {produto, descricao, item});
                        campo = "PEDIDO_NUMERO";
                    }
                    if (!erro.empty()) {
                        if (erros.empty()) {
                            primeiro = TabelaDetalhe.RecNo();
                            campoErro = campo;
                        }
                        erros.push_back(erro);
                    }
                }
                TabelaDetalhe.First();
            });
        }
        if (!erros.empty()) {
            TabelaDetalhe.SetRecNo(primeiro);
            std::string texto;
            for (const std::string& e : erros) texto += (texto.empty() ? "" : "\r\n") + e;
            ui::MessageDlg(texto, ui::mtError, ui::mbOK);
            FocarCampoNaTela(*TabelaDetalhe.FieldByName(campoErro));
            Cancelar = true;
            return;
        }
    }
    // Supplier codes: only for a registered supplier, only those in use.
    if (dstProdutosFornec.Active()) {
        // The sender is asked about again here, because it may have become or ceased to be a
        // supplier since it was typed. The pending codes of someone who is not a supplier are
        // discarded, not saved.
        if (!EhFornecedor(t.FieldByName("FORNECEDOR")->AsInteger())) {
            if (db::InEditModes(dstProdutosFornec.State())) dstProdutosFornec.Cancel();
            dstProdutosFornec.CancelUpdates();
        } else {
            std::vector<std::string> usados;
            if (TabelaDetalhe.Active()) {
                SemControles sc(TabelaDetalhe);
                percorrerItens([&] {
                    const db::TField& codigo = *TabelaDetalhe.FieldByName("COD_ITEM");
                    for (TabelaDetalhe.First(); !TabelaDetalhe.Eof(); TabelaDetalhe.Next())
                        usados.push_back(aparar(codigo.AsString()));
                    TabelaDetalhe.First();
                });
            }
            SemControles sc(dstProdutosFornec);
            // The positions are noted first and the rows deleted afterwards, so the walk itself is
            // not disturbed by deletions.
            std::vector<int> sobras;
            for (dstProdutosFornec.First(); !dstProdutosFornec.Eof(); dstProdutosFornec.Next()) {
                const std::string c = aparar(dstProdutosFornec.FieldByName("CODIGO")->AsString());
                if (dstProdutosFornec.FieldByName("FORNECEDOR")->IsNull() || c.empty() ||
                    std::find(usados.begin(), usados.end(), c) == usados.end())
                    sobras.push_back(dstProdutosFornec.RecNo());
            }
            // From the last, so the positions of the others stay.
            for (auto r = sobras.rbegin(); r != sobras.rend(); ++r) {
                dstProdutosFornec.SetRecNo(*r);
                dstProdutosFornec.Delete();
            }
        }
    }
    // A retention row is kept only while some retention is positive.
    if (dstRetencao.Active() && !dstRetencao.IsEmpty()) {
        bool positivo = false;
        for (const char* f : ValoresRetencao) positivo = positivo || moeda(dstRetencao, f) > Currency();
        if (!positivo) {
            if (dstRetencao.State() == TDataSetState::dsInsert) dstRetencao.Cancel();
            else {
                if (db::InEditModes(dstRetencao.State())) dstRetencao.Post();
                dstRetencao.Delete();
            }
        }
    }
    // A supplier's note the files declare in C100 declares its freight mode:
    // an entry typed by hand has it chosen, never made up by a file.
    if (SemModalidadeFrete()) {
        db::TField& modalidade = *t.FieldByName("MODALIDADE_FRETE");
        ui::MessageDlg(rtl::Format("Informe o valor do campo '%s'", {modalidade.DisplayLabel()}), ui::mtError, ui::mbOK);
        FocarCampoNaTela(modalidade);
        Cancelar = true;
        return;
    }
    // The fiscal records: none for an own note, checked for the others. A
    // document booked in the fiscal books (a third party's note of an entry
    // that counts, with its model and number) without them gets them built
    // as "Recalcular" builds them: the tax files read an entry through them
    // alone, and one without them would be left out of every file.
    if (t.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() == 0) {
        // An own note keeps no fiscal record of this kind, so one left from before the emission
        // type was changed is removed.
        if (FSintegra) FSintegra->ExcluirRegistro();
    } else {
        // Records that are complete are left as they are, and are not worked out again at every
        // save. The rebuild happens just when one is absent or an item has no row in it.
        if (EscrituraDadosFiscais() && !DadosFiscaisCompletos()) {
            try {
                RecalcularDadosFiscais();
            } catch (const rtl::EAbort&) {
                // EAbort is the silent exception, raised after the user has been told or has given
                // up, so it passes on without another message. It has to be caught before
                // std::exception.
                throw;
            } catch (const std::exception& e) {
                ui::MessageDlg(std::string("Os dados fiscais da entrada não puderam ser gerados:\r\n\r\n") + e.what(),
                               ui::mtError, ui::mbOK);
                Cancelar = true;
                return;
            }
        }
    }
    // FSintegra is tested again because the recalculation above may have created the module a
    // moment ago.
    if (t.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() != 0 && FSintegra) {
        // What the record copies of the entry (its model, series and key)
        // follows what was typed on the entry.
        const std::string divergencia = FSintegra->AcompanharEntrada();
        if (!divergencia.empty()) {
            ui::MessageDlg(divergencia, ui::mtError, ui::mbOK);
            Cancelar = true;
            return;
        }
        try {
            FSintegra->ValidarValores();
        } catch (const rtl::EAbort&) {
            throw;
        } catch (const std::exception& e) {
            ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
            Cancelar = true;
            return;
        }
    }
    // An empty stored-XML row of a new entry writes nothing.
    if (dstXML.Active() && dstXML.State() == TDataSetState::dsInsert && dstXML.FieldByName("XML_DFE")->IsNull())
        dstXML.Cancel();
}

// Tells whether the entry is a third party's note that must have fiscal records: it needs a model,
// a number, at least one item and one of the listed types. Purchase orders (PC) and drafts (RA)
// are not in the list, and a new type answers false until it is added.
bool TDMCompras::EscrituraDadosFiscais() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (t.FieldByName("TIPO_NOTA_FISCAL")->AsInteger() != 1) return false;
    if (aparar(t.FieldByName("MODELO")->AsString()).empty() || t.FieldByName("NOTAFISCAL")->AsInteger() <= 0)
        return false;
    if (!TabelaDetalhe.Active() || TabelaDetalhe.IsEmpty()) return false;
    const std::string tipo = t.FieldByName("TIPO")->AsString();
    for (const char* c : {"CP", "CM", "RD", "CC", "EC", "ET", "RR", "DV", "BB"})
        if (tipo == c) return true;
    return false;
}

// True when the freight mode is missing and required, which stops the save in AntesGravar. The
// rule covers the models 01, 1B, 04 and 55; an entry of another model, such as 57, passes without
// it.
bool TDMCompras::SemModalidadeFrete() {
    db::TIBDataSet& t = TabelaPrincipal;
    if (!aparar(t.FieldByName("MODALIDADE_FRETE")->AsString()).empty() || !EscrituraDadosFiscais()) return false;
    const std::string modelo = aparar(t.FieldByName("MODELO")->AsString());
    if (modelo != "01" && modelo != "1B" && modelo != "04" && modelo != "55") return false;
    // A cancelled note's C100 carries no values.
    db::TDataSet* r50 = FSintegra ? &FSintegra->dstR50M : nullptr;
    return !(r50 && r50->Active() && !r50->IsEmpty() && r50->FieldByName("SITUACAO")->AsInteger() != 0);
}

// Answers whether the fiscal record has its heading, its detail and a row for every item. With
// rows 10 and 11 in the record, an item pointing to 12, or to none, makes it incomplete and
// AntesGravar has it rebuilt.
bool TDMCompras::DadosFiscaisCompletos() {
    if (!FSintegra) return false;
    TDMSintegraR50& r = *FSintegra;
    if (!r.dstR50M.Active() || r.dstR50M.IsEmpty() || aparar(r.dstR50M.FieldByName("MODELO")->AsString()).empty())
        return false;
    if (!r.dstR50D.Active() || r.dstR50D.IsEmpty() || !r.dstR54.Active()) return false;
    // Every item with its row among the record's.
    std::vector<int> linhas;
    {
        SemControles sc(r.dstR54);
        const db::TBookmark marca = r.dstR54.GetBookmark();
        for (r.dstR54.First(); !r.dstR54.Eof(); r.dstR54.Next())
            linhas.push_back(r.dstR54.FieldByName("ID_R54")->AsInteger());
        // The bookmark is checked before use because the table may be empty, with no row to go
        // back to.
        if (r.dstR54.BookmarkValid(marca)) r.dstR54.GotoBookmark(marca);
    }
    bool completos = true;
    SemControles sc(TabelaDetalhe);
    percorrerItens([&] {
        if (db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
        // The walk stops at the first item without its row, since one is enough for the answer.
        for (TabelaDetalhe.First(); completos && !TabelaDetalhe.Eof(); TabelaDetalhe.Next()) {
            const db::TField& id = *TabelaDetalhe.FieldByName("ID_R54");
            completos = !id.IsNull() && std::find(linhas.begin(), linhas.end(), id.AsInteger()) != linhas.end();
        }
        TabelaDetalhe.First();
    });
    return completos;
}

void TDMCompras::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    gravarUnidadesNovas();
    SincronizarContasPagar();
    // Purchase orders do not touch prices. For the other types the procedure runs on TRLocal,
    // where it can read the rows this save has written but not yet committed, and its effects are
    // confirmed or undone together with them.
    if (GetTipoEntrada() != teaPedidoCompra) {
        // Run at every save: kept prepared on the connection.
        db::TIBSQL& q = db::InstrucaoCacheada(*FBancoDados, TRLocal, "execute procedure SP_COMPRAS_ATUPRECOS(:NUMPEDIDO)");
        q.ParamByName("NUMPEDIDO")->SetAsInteger(numeroEntrada());
        q.ExecQuery();
        q.Close();
    }
}

void TDMCompras::AposGravar() {
    // The type is read before the base class runs, since it may move or reread the header row. A
    // draft keeps its XML file on disk because it will be needed when the entry is finished.
    const bool rascunho = GetTipoEntrada() == teaRascunho;
    TDMCadastro1xNQUARV::AposGravar();
    // The supplier's file goes only once the entry is committed.
    if (!rascunho && !FCaminhoXML.empty()) rtl::DeleteFile(FCaminhoXML);
    if (FNFe) NFE().NotasFiscais().Clear();
    FCaminhoXML.clear();
    FUnidadesNovas.clear();
    FDespesaPadrao.clear();
    FGrupoPadrao.clear();
    // Side rows left in editing after the save are the ones it did not use; they are cancelled so
    // that the tables return to browse along with the header.
    for (db::TIBDataSet* d : {&dstImportacao, &dstEntradaFrete, &dstRetencao, &dstXML, &dstNF})
        if (db::InEditModes(d->State())) d->Cancel();
    // The items are read again after the commit, so the screen shows what the database holds,
    // including what its own procedures changed.
    RelerItensGravados();
    AbrirParcelas();
}

void TDMCompras::Desistir(bool Manter) {
    if (FSintegra)
        for (db::TIBDataSet* d : {&FSintegra->dstR50M, &FSintegra->dstR50D, &FSintegra->dstR54,
                                  &FSintegra->dstObservacoes, &FSintegra->dstAjustesBenInc})
            if (d->Active() && db::InEditModes(d->State())) d->Cancel();
    TDMCadastro1xNQUARV::Desistir(Manter);
    FUnidadesNovas.clear();
    if (FSintegra) {
        FSintegra->dstR50M.Tag = -2;
        // The fiscal record is read again just when the header is back in browse, so that it
        // matches the stored entry then shown.
        if (TabelaPrincipal.Active() && TabelaPrincipal.State() == TDataSetState::dsBrowse) FSintegra->Sincronizar();
    }
    if (FNFe) NFE().NotasFiscais().Clear();
    // The path is forgotten but the file stays: it is deleted after a successful save alone, and a
    // later save of another entry must not delete it.
    FCaminhoXML.clear();
}

// ---- Reports ----

void TDMCompras::ImprimirPedidoCompra() {
    // Prints purchase orders alone; ImprimirListagem serves the other types except drafts. The
    // report's parameters are all passed, but NUMPEDIDO is the one that carries a value here.
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || GetTipoEntrada() != teaPedidoCompra) return;
    TParametroArray p;
    AdicionarParametro(p, "FORNECEDOR", 0);
    AdicionarParametro(p, "DATA_INICIAL", rtl::Variant::FromDate(0));
    AdicionarParametro(p, "DATA_FINAL", rtl::Variant::FromDate(0));
    AdicionarParametro(p, "NUMPEDIDO", numeroEntrada());
    AdicionarParametro(p, "RESPONSAVEL", 0);
    DMRelatorio().Executar("PedCompra1", p, true, 1, false, TZoomRelatorio::LarguraPagina, {});
}

void TDMCompras::ImprimirListagem() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const TTipoEntrada tipo = GetTipoEntrada();
    if (tipo == teaPedidoCompra || tipo == teaRascunho) return;
    TParametroArray p;
    AdicionarParametro(p, "NUMPEDIDO", numeroEntrada());
    AdicionarParametro(p, "MOSTRAR_CODIGO_ITEM_NF",
                       LerConfiguracaoBool("relatorios.listagem_entrada.mostrar_codigo_item_nf", false, true,
                                           FBancoDados));
    DMRelatorio().Executar("ListagemEntrada1", p, true, 1, false, TZoomRelatorio::LarguraPagina, {});
}

// A change of an order's situation on a stored entry leaves a dated line in
// the notes when the company asks for one of a minimum length.
void TDMCompras::observarSituacaoPedido(db::TField& Campo) {
    // A minimum of zero turns the question off. An entry being inserted is not asked either, since
    // it has no earlier stored situation to explain.
    if (FTamanhoMinimoObservacao <= 0 || TabelaPrincipal.State() != db::TDataSetState::dsEdit) return;
    const int minimo = FTamanhoMinimoObservacao;
    // Declared outside the loop so that a text that is too short comes back in the next question
    // for the user to complete.
    std::string texto;
    for (;;) {
        if (!ui::InputQuery("Situação do pedido de compra",
                            rtl::Format("Observações sobre a situação do pedido (mín. %d caracteres)", {minimo}),
                            texto))
            throw rtl::Exception("Operação cancelada pelo usuário");
        if (rtl::Length(rtl::Trim(texto)) >= minimo) break;
        // OK returns to the question; cancelling raises the exception, which refuses the new
        // situation.
        if (ui::MessageDlg(
                rtl::Format("Observações sobre a situação do pedido deve ter no mínimo %d caracteres", {minimo}),
                ui::mtError, ui::mbOKCancel) != ui::mrOk)
            throw rtl::Exception("Operação cancelada pelo usuário");
    }
    // During the validation the field already gives the new situation, so its text is the one
    // recorded. The user's code is padded to five digits: user 12 appears as "00012".
    const std::string linha = rtl::Format(
        "Situação do pedido de compra: \"%s\", %s, por %5.5d - %s - %s",
        {TextoSituacaoPedido(Campo.AsInteger()),
         rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", DataHoraServidor(FBancoDados)), Usuario.Codigo, Usuario.Nome,
         texto});
    db::TField* obs = TabelaPrincipal.FieldByName("OBSERVACOES");
    // The new line goes after the existing notes, so a series of changes reads from the oldest to
    // the latest.
    obs->SetAsString(obs->AsString().empty() ? linha : obs->AsString() + "\r\n" + linha);
}

}  // namespace quarv
