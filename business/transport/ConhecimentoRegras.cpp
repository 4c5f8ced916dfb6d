// The rules that run while a CT-e is edited: parties by code or CPF/CNPJ,
// CFOP and benefit code with their texts, tax bases and values, the ICMS
// split between the start and end UF, the bill's net value, the model,
// series and number check and the cargo unit names.
#include <string>
#include <vector>

#include "business/tax/ImpFiscaisDados.h"
#include "business/tax/ValorExato.h"
#include "business/transport/ConhecimentoDados.h"
#include "common/Funcoes.h"
#include "fiscal/dfe/pcnConversao.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using rtl::Currency;

namespace {

// A person of the people register as the party rules copy it.
struct TPessoaParte {
    // Stays false when the query gives no row; the other members are then empty and must not be
    // copied.
    bool Achou = false;
    int Codigo = 0;
    std::string TipoPessoa, Nome, Fantasia, CPFCNPJ, RG_IE, IEProdutor, Logradouro, Numero, Complemento, Bairro,
        CEP, Cidade, UF, Telefone, Email;
    // A company (type J) has its state registration in RG_IE. For other persons the producer's
    // registration is used, so the RG does not end up in the IE column.
    std::string IE() const { return TipoPessoa == "J" ? RG_IE : IEProdutor; }
};

// Reads one person with address and city by the given column. The column name becomes part of the
// SQL text, so it has to be a name fixed in the code, while the value goes as a parameter. The
// left joins keep a person without address, with those texts blank. If several rows share a
// CPF/CNPJ, the lowest code is taken.
TPessoaParte pessoaParte(db::TIBDatabase* bd, const char* coluna, const std::string& valor) {
    TPessoaParte p;
    ConsultarLinhas(
        std::string("select first 1 P.CODIGO, P.TIPO_PESSOA, P.NOME_RAZAOSOCIAL, P.APELIDO_FANTASIA, P.CPF_CNPJ, "
                    "P.RG_IE, P.IE_PRODUTOR, E.LOGRADOURO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO, E.CEP, C.CIDADE, C.UF, "
                    "P.TELEFONE, P.EMAIL from PESSOAS P left join ENDERECOS E on (E.ID = P.ENDERECO) left join "
                    "CIDADES C on (C.CODIGO = E.CIDADE) where P.") +
            coluna + " = :VALOR order by P.CODIGO",
        [&](db::TIBSQL& q) {
            // CODIGO is compared as an integer. A text that is not a number becomes -1 instead of
            // raising a conversion error.
            if (std::string(coluna) == "CODIGO")
                q.ParamByName("VALOR")->SetAsInteger(rtl::StrToIntDef(valor, -1));
            else
                q.ParamByName("VALOR")->SetAsString(valor);
        },
        [&](db::TIBSQL& q) {
            p.Achou = true;
            p.Codigo = q.Fields(0)->AsInteger();
            // The order must be that of the select, moved by one because column 0 is the code:
            // textos[0] takes column 1, TIPO_PESSOA, and textos[14] takes column 15, EMAIL. A new
            // column means changing the select, this list and the limit of the loop together.
            std::string* textos[] = {&p.TipoPessoa, &p.Nome,   &p.Fantasia,   &p.CPFCNPJ, &p.RG_IE,
                                     &p.IEProdutor, &p.Logradouro, &p.Numero, &p.Complemento, &p.Bairro,
                                     &p.CEP,        &p.Cidade, &p.UF,         &p.Telefone, &p.Email};
            for (int i = 0; i < 15; ++i) *textos[i] = rtl::Trim(q.Fields(i + 1)->AsString());
        },
        bd);
    return p;
}

// Writes a text into a field that may not exist: parties do not all have the same columns, and a
// missing one is passed over. An empty value is stored as null, not as an empty string.
void escrever(TDataSet& d, const std::string& campo, const std::string& valor) {
    TField* f = d.FindField(campo);
    if (!f) return;
    if (valor.empty())
        f->Clear();
    else
        f->SetAsString(valor);
}

Currency valorMoeda(TDataSet& d, const char* c) { return d.FieldByName(c)->AsCurrency(); }
// Brings a column into the exact type used by the calculations. Float columns go through Decimal
// and the others are read as Currency, so rates and amounts can be multiplied without working in
// double.
TValorExato valorExato(TDataSet& d, const char* c) {
    TField* f = d.FieldByName(c);
    return f->DataType() == db::TFieldType::ftFloat ? TValorExato::Decimal(f->AsFloat()) : TValorExato(f->AsCurrency());
}
// The counterpart of valorExato: the value is written in the type of the column, so the callers
// need not know whether a rate is kept as float or as currency.
void atribuirValor(TDataSet& d, const char* c, const TValorExato& v) {
    TField* f = d.FieldByName(c);
    if (f->DataType() == db::TFieldType::ftFloat)
        f->SetAsFloat(v.ToDouble());
    else
        f->SetAsCurrency(cur(v));
}

// The codes of the cargo units and their names (with the stored two-letter
// forms of older rows).
struct TUnidadeCarga {
    const char *Codigo, *Nome, *Curto;
};
constexpr TUnidadeCarga UnidadesCarga[] = {{"00", "M3", "M3"},      {"01", "KG", "KG"},     {"02", "TON", "TO"},
                                           {"03", "UNIDADE", "UN"}, {"04", "LITROS", "LI"}, {"05", "MMBTU", "MM"}};

}  // namespace

// Connects the field rules of the document. The handlers trigger one another, because writing a
// field from a handler runs the rules of that field too. The chains end either at a comparison
// with the present value or where a handler is taken off for a moment. A validation refuses a
// value by throwing.
void TDMConhecimento::ligarRegras() {
    TDataSet& t = TabelaPrincipal;
    auto campo = [&](const char* c) -> TField& { return *t.FieldByName(c); };
    campo("MODELO").OnValidate = [this](TField& f) {
        // The number is needed only for the test; the field keeps its text.
        int modelo = 0;
        if (!rtl::TryStrToInt(rtl::Trim(f.AsString()), modelo))
            throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
        // Not checked while inserting, because the OnChange of MODELO then asks for another
        // number, and the old one could be taken in the new model.
        if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) VerificarNumeroDisponivel();
    };
    campo("MODELO").OnChange = [this](TField& f) {
        GetProximoNumero(f);
        // Model 67 fixes two fields. Writing them runs their own validation, which is
        // PreencherGlobalizado.
        if (rtl::Trim(f.AsString()) == "67") {
            TabelaPrincipal.FieldByName("TOMADOR")->SetAsInteger(4);
            TabelaPrincipal.FieldByName("CTE_GLOBALIZADO")->SetAsInteger(0);
        }
    };
    campo("SERIE").OnValidate = [this](TField&) {
        if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) VerificarNumeroDisponivel();
    };
    // Unlike model and series, the number is checked in insert as well, since this is the field
    // that settles the combination.
    campo("NUMERO").OnValidate = [this](TField&) { VerificarNumeroDisponivel(); };
    for (const char* c : {"CTE_GLOBALIZADO", "TOMADOR"}) campo(c).OnValidate = [this](TField&) { PreencherGlobalizado(); };

    // Parties.
    for (const char* parte : {"REMETENTE", "DESTINATARIO", "TOMADOR", "EXPEDIDOR", "RECEBEDOR", "COLETA", "ENTREGA"}) {
        // Copied into a string that each handler captures by value, because the handlers live on
        // after the loop.
        const std::string p = parte;
        campo(("CODIGO_" + p).c_str()).OnValidate = [this, p](TField& f) { parteValidarCodigo(f, p); };
        TField& doc = campo(("CPFCNPJ_" + p).c_str());
        doc.OnSetText = [](TField& f, const std::string& s) { CPFCNPJSetText(f, s); };
        // CPF/CNPJ and code lead to the same result: the document finds the person and writes the
        // code, and the code's validation fills the rest of the party.
        doc.OnValidate = [this, p](TField& f) { parteValidarCPFCNPJ(f, p); };
    }
    // These four fields are checked as numbers only. They are not looked up in the people register
    // and fill no other field.
    for (TField* f : {&campo("CPFCNPJ_DOC_TOMADOR"), dstVeiculos.FieldByName("PROP_CPFCNPJ"),
                      dstMotoristas.FieldByName("CPF"), dstDocAnterior.FieldByName("CPF_CNPJ")}) {
        f->OnSetText = [](TField& c, const std::string& s) { CPFCNPJSetText(c, s); };
        f->OnValidate = [](TField& c) { CPFCNPJValidate(c); };
    }

    // CFOP and benefit code with their texts.
    campo("CFOP").OnValidate = [this](TField& f) {
        bool achou = false;
        std::string natureza;
        ConsultarLinhas(
            "select NATUREZA_OPERACAO from CFOP where CFOP = :CFOP",
            [&](db::TIBSQL& q) { q.ParamByName("CFOP")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                natureza = q.Fields(0)->AsString();
            },
            FBancoDados);
        if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {f.DisplayLabel(), f.AsString()}));
        // Set before the field is written. The validation of NATUREZA_OPERACAO compares with this
        // member and would start a search by text if it still held the former nature.
        FNaturezaOperacao = natureza;
        TabelaPrincipal.FieldByName("NATUREZA_OPERACAO")->SetAsString(FNaturezaOperacao);
    };
    campo("NATUREZA_OPERACAO").OnValidate = [this](TField& f) {
        if (!rtl::SameText(f.AsString(), FNaturezaOperacao)) PesquisarNaturezaOperacao(f.AsString());
    };
    campo("NATUREZA_OPERACAO").OnChange = [this](TField& f) {
        // Puts the CFOP's text back when the typed one led to no other CFOP. The write runs this
        // handler once more, and the texts being equal ends it.
        if (!rtl::SameText(f.AsString(), FNaturezaOperacao)) f.SetAsString(FNaturezaOperacao);
    };
    // The label is used in the message for a code that is not found.
    campo("ICMS_CBENEF").SetDisplayLabel("Código do benefício fiscal");
    campo("ICMS_CBENEF").OnValidate = [this](TField& f) {
        const std::string codigo = rtl::Trim(f.AsString());
        // An empty code is allowed and also empties the description, which is written as null
        // below.
        if (f.IsNull() || codigo.empty()) {
            FDescricaoBenef.clear();
        } else {
            bool achou = false;
            std::string descricao;
            ConsultarLinhas(
                "select DESCRICAO from TIPO_AJUSTE_ICMS where CODIGO = :CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
                [&](db::TIBSQL& q) {
                    achou = true;
                    descricao = q.Fields(0)->AsString();
                },
                FBancoDados);
            if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), codigo}));
            // Updated before DESCRICAO_BENEF is written, as with the CFOP, so that the
            // description's own rule finds both texts equal.
            FDescricaoBenef = descricao;
        }
        TField& d = *TabelaPrincipal.FieldByName("DESCRICAO_BENEF");
        AtribuirCalculado(d, FDescricaoBenef.empty() ? rtl::Variant() : rtl::Variant(FDescricaoBenef));
    };
    campo("DESCRICAO_BENEF").OnValidate = [this](TField& f) {
        if (!rtl::SameText(f.AsString(), FDescricaoBenef)) PesquisarDescricaoBeneficio(f.AsString());
    };
    campo("DESCRICAO_BENEF").OnChange = [this](TField& f) {
        if (!rtl::SameText(f.AsString(), FDescricaoBenef))
            AtribuirCalculado(f, FDescricaoBenef.empty() ? rtl::Variant() : rtl::Variant(FDescricaoBenef));
    };

    // Values, bases and taxes.
    campo("PRESTACAO_VALOR").OnChange = [this](TField&) {
        TDataSet& d = TabelaPrincipal;
        const Currency receber = valorMoeda(d, "PRESTACAO_VALOR_RECEBER");
        // The amount receivable follows the value only when it is zero or would exceed it. With
        // value 1000 and nothing receivable it becomes 1000; if the value falls to 800 it becomes
        // 800; if the value then rises to 900 it stays at 800.
        if (receber == Currency(0) || receber > valorMoeda(d, "PRESTACAO_VALOR"))
            d.FieldByName("PRESTACAO_VALOR_RECEBER")->SetAsCurrency(valorMoeda(d, "PRESTACAO_VALOR"));
        // FCampoValor tells which amount the tax bases follow: 0 the value of the service, 1 the
        // amount receivable. In the second case the write above updates them through the other
        // field's OnChange.
        if (FCampoValor == 0) atualizarBases();
    };
    campo("PRESTACAO_VALOR_RECEBER").OnChange = [this](TField&) {
        if (FCampoValor == 1) atualizarBases();
    };
    for (const char* c : {"FATURA_VALOR_ORIGINAL", "FATURA_VALOR_DESCONTO"})
        campo(c).OnChange = [this](TField&) {
            TDataSet& d = TabelaPrincipal;
            const Currency l = valorMoeda(d, "FATURA_VALOR_ORIGINAL") - valorMoeda(d, "FATURA_VALOR_DESCONTO");
            // The net value does not go below zero: 100 with a discount of 120 gives 0.
            d.FieldByName("FATURA_VALOR_LIQUIDO")->SetAsCurrency(l < Currency(0) ? Currency(0) : l);
        };
    campo("ICMS_CST").OnChange = [this](TField& f) {
        const std::string cst = rtl::Trim(f.AsString());
        // Only CST 20 and 90 keep a base reduction here. For the others it is set to zero, and the
        // change of that field recalculates the ICMS base.
        if (cst != "20" && cst != "90") TabelaPrincipal.FieldByName("ICMS_REDUCAO_BC")->SetAsFloat(0);
    };
    campo("ICMS_REDUCAO_BC").OnChange = [this](TField&) { AtualizarBaseICMS(); };
    for (const char* c : {"ICMS_BC", "ICMS"})
        campo(c).OnChange = [this](TField&) {
            TDataSet& d = TabelaPrincipal;
            // Base times rate over 100, rounded at the end: 1000.00 at 12 gives 120.00.
            d.FieldByName("ICMS_VALOR")->SetAsCurrency(r2(valorExato(d, "ICMS_BC") * valorExato(d, "ICMS") / 100));
        };
    for (const char* c : {"PIS_CST", "PIS_BC", "PIS"}) campo(c).OnChange = [this](TField&) { calcularPISCOFINS("PIS"); };
    for (const char* c : {"COFINS_CST", "COFINS_BC", "COFINS"})
        campo(c).OnChange = [this](TField&) { calcularPISCOFINS("COFINS"); };
    // The date and both UFs decide the rates, and the destination base decides whether there is a
    // split at all, so each of these starts the same routine.
    for (const char* c : {"EMISSAO", "ICMS_BC_UF_DEST", "UF_INICIO", "UF_TERMINO"})
        campo(c).OnChange = [this](TField&) { AtualizarAliquotasPartilha(); };
    campo("ICMS_FCP").OnChange = [this](TField&) {
        TDataSet& d = TabelaPrincipal;
        // The fund's value uses the destination base and not ICMS_BC: 1000.00 at 2 gives 20.00.
        d.FieldByName("VALOR_FCP")->SetAsCurrency(r2(valorExato(d, "ICMS_BC_UF_DEST") * valorExato(d, "ICMS_FCP") / 100));
    };
    for (const char* c : {"ICMS_UF_DEST", "ICMS_INTERESTADUAL", "ICMS_PARTILHA"})
        campo(c).OnChange = [this](TField&) { CalcularPartilhaICMS(); };

    // Cargo units by name.
    TField& unidade = *dstCarga.FieldByName("UNIDADE");
    unidade.OnGetText = [](TField& f, std::string& t, bool) {
        // Cleared first, so that an unknown code shows as blank. Code 02 and the older form TO
        // both show TON.
        t.clear();
        const std::string v = rtl::Trim(f.AsString());
        for (const TUnidadeCarga& u : UnidadesCarga)
            if (v == u.Codigo || v == u.Curto) t = u.Nome;
    };
    unidade.OnSetText = [](TField& f, const std::string& t) {
        // Accepts the name or the code and stores the code: TON and 02 both store 02. A text that
        // matches neither clears the field.
        for (const TUnidadeCarga& u : UnidadesCarga)
            if (t == u.Nome || t == u.Codigo) {
                f.SetAsString(u.Codigo);
                return;
            }
        f.Clear();
    };
}

// Blank input becomes null. The party validation depends on this, since it skips null and would
// look up an empty text in the register.
void TDMConhecimento::CPFCNPJSetText(TField& Campo, const std::string& Texto) {
    if (rtl::Trim(Texto).empty())
        Campo.Clear();
    else
        Campo.SetAsString(FormatarCPFCNPJ(Texto));
}

// An empty field is accepted; whether the document is required is not decided here.
void TDMConhecimento::CPFCNPJValidate(TField& Campo) {
    if (Campo.IsNull() || rtl::Trim(Campo.AsString()).empty()) return;
    if (!CPFCNPJValido(Campo.AsString())) throw rtl::Exception("CPF/CNPJ inválido");
}

// Fills the columns of a party from the person with the given code. The person is read before
// anything is written, so an unknown code throws with the party unchanged. Columns of the party
// that are not written here keep their content.
void TDMConhecimento::parteValidarCodigo(TField& Campo, const std::string& Parte) {
    TDataSet& d = TabelaPrincipal;
    const bool limpa = Parte == "REMETENTE" || Parte == "DESTINATARIO";
    // Emptying the code empties the party for sender and recipient only. The other parties go on
    // to the look-up with code 0.
    if (limpa && Campo.IsNull()) {
        for (const char* c : {"CPFCNPJ_", "NOME_", "IE_", "FANTASIA_", "TELEFONE_", "CEP_", "LOGRADOURO_", "NUMERO_",
                              "COMPLEMENTO_", "BAIRRO_", "CIDADE_", "UF_"}) {
            TField* f = d.FindField(c + Parte);
            if (!f) continue;
            // Each field's validation is taken off while it is cleared and put back afterwards, so
            // that clearing the block starts no rule of its own.
            db::TFieldNotifyEvent validar = std::move(f->OnValidate);
            f->OnValidate = nullptr;
            f->Clear();
            f->OnValidate = std::move(validar);
        }
        return;
    }
    const std::string codigo = Campo.IsNull() ? "0" : Campo.AsString();
    const TPessoaParte p = pessoaParte(FBancoDados, "CODIGO", codigo);
    if (!p.Achou) {
        const std::string rotulo = Campo.DisplayLabel().empty() ? Campo.FieldName() : Campo.DisplayLabel();
        throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {rotulo, Campo.AsString()}));
    }
    TField& doc = *d.FieldByName("CPFCNPJ_" + Parte);
    // The validation of the document would look the person up again and write CODIGO_, which leads
    // back to this method. It is off for this one write, and the catch puts it back so that an
    // error does not leave the field without its rule.
    db::TFieldNotifyEvent validar = std::move(doc.OnValidate);
    doc.OnValidate = nullptr;
    try {
        escrever(d, "CPFCNPJ_" + Parte, p.CPFCNPJ);
    } catch (...) {
        doc.OnValidate = std::move(validar);
        throw;
    }
    doc.OnValidate = std::move(validar);
    escrever(d, "NOME_" + Parte, p.Nome);
    // For the sender a trade name is written only for a company; for other persons the column is
    // emptied, so the name of a former sender does not remain.
    if (Parte == "REMETENTE") escrever(d, "FANTASIA_" + Parte, p.TipoPessoa == "J" ? p.Fantasia : std::string());
    if (Parte == "TOMADOR") escrever(d, "FANTASIA_" + Parte, p.Fantasia);
    // Collection and delivery are places: they receive document, name and address, but no state
    // registration or telephone.
    const bool local = Parte == "COLETA" || Parte == "ENTREGA";
    if (!local) {
        escrever(d, "IE_" + Parte, p.IE());
        escrever(d, "TELEFONE_" + Parte, p.Telefone);
    }
    escrever(d, "LOGRADOURO_" + Parte, p.Logradouro);
    escrever(d, "NUMERO_" + Parte, p.Numero);
    escrever(d, "COMPLEMENTO_" + Parte, p.Complemento);
    escrever(d, "BAIRRO_" + Parte, p.Bairro);
    escrever(d, "CEP_" + Parte, p.CEP);
    escrever(d, "CIDADE_" + Parte, p.Cidade);
    escrever(d, "UF_" + Parte, p.UF);
    if (Parte == "TOMADOR" || Parte == "EXPEDIDOR" || Parte == "RECEBEDOR") escrever(d, "EMAIL_" + Parte, p.Email);
    if (Parte == "DESTINATARIO") {
        // The recipient's city is proposed as the end of the service. A blank end is filled
        // without asking, while one already given is replaced only on confirmation. Writing
        // UF_TERMINO also recalculates the split.
        const bool vazia = rtl::Trim(d.FieldByName("CIDADE_TERMINO")->AsString()).empty();
        if (vazia || Confirmar("Atualizar local de término da prestação de serviços?", true)) {
            escrever(d, "CIDADE_TERMINO", p.Cidade);
            escrever(d, "UF_TERMINO", p.UF);
        }
    }
}

// Finds the person by document and writes the code, whose validation fills the party. An
// unregistered document is refused, so a party cannot be entered by CPF/CNPJ alone.
void TDMConhecimento::parteValidarCPFCNPJ(TField& Campo, const std::string& Parte) {
    if (Campo.IsNull()) return;
    const TPessoaParte p = pessoaParte(FBancoDados, "CPF_CNPJ", Campo.AsString());
    if (!p.Achou) throw rtl::Exception("CPF/CNPJ '" + Campo.AsString() + "' não cadastrado");
    TabelaPrincipal.FieldByName("CODIGO_" + Parte)->SetAsInteger(p.Codigo);
}

// Gives the amount on which the bases rest, as chosen by FCampoValor. A value other than 0 and 1
// gives zero, and the bases become zero with it.
TValorExato TDMConhecimento::valorEscolhido() {
    if (FCampoValor == 0) return valorExato(TabelaPrincipal, "PRESTACAO_VALOR");
    if (FCampoValor == 1) return valorExato(TabelaPrincipal, "PRESTACAO_VALOR_RECEBER");
    return {};
}

void TDMConhecimento::atualizarBases() {
    AtualizarBaseICMS();
    atualizarBasesPISCOFINS();
}

void TDMConhecimento::atualizarBasesPISCOFINS() {
    const Currency b = cur(valorEscolhido());
    // Written only when different, so that equal values do not start the recalculation tied to the
    // two bases.
    for (const char* c : {"PIS_BC", "COFINS_BC"})
        if (valorMoeda(TabelaPrincipal, c) != b) TabelaPrincipal.FieldByName(c)->SetAsCurrency(b);
}

void TDMConhecimento::AtualizarBaseICMS() {
    // The base is the chosen amount less the reduction: 1000.00 with a reduction of 20 gives 1000
    // x (1 - 0.20) = 800.00. Rounding comes after the whole product.
    const Currency x = r2(valorEscolhido() * (TValorExato(1) - valorExato(TabelaPrincipal, "ICMS_REDUCAO_BC") / 100));
    if (valorMoeda(TabelaPrincipal, "ICMS_BC") != x) TabelaPrincipal.FieldByName("ICMS_BC")->SetAsCurrency(x);
}

// Calculates the value of PIS or COFINS; the name passed is also the name of the rate column and
// part of the others, as in PIS_BC and VALOR_PIS.
void TDMConhecimento::calcularPISCOFINS(const std::string& Imposto) {
    TDataSet& d = TabelaPrincipal;
    std::string cst = rtl::Trim(d.FieldByName(Imposto + "_CST")->AsString());
    bool ok = true;
    if (Imposto == "PIS")
        StrParaCSTPIS(ok, cst);
    else
        StrParaCSTCOFINS(ok, cst);
    // A missing or unknown CST is calculated as 01, so the tax is not dropped for lack of a code.
    if (!ok || cst.empty()) cst = "01";
    TValorExato v;
    // Only 01 and 50 give a value, such as 1000.00 at 1.65 = 16.50. For the other codes v stays
    // zero, and the zero is written so that no former value remains.
    if (cst == "01" || cst == "50")
        v = valorExato(d, (Imposto + "_BC").c_str()) * valorExato(d, Imposto.c_str()) / 100;
    d.FieldByName("VALOR_" + Imposto)->SetAsCurrency(r2(v));
}

// Sets the rates of the split between the UFs. With a destination base they come from the two UFs
// and the issue date; without one the four rates are zeroed. Either way the writes run the
// OnChange of the rates, which recalculates the values.
void TDMConhecimento::AtualizarAliquotasPartilha() {
    TDataSet& d = TabelaPrincipal;
    if (valorMoeda(d, "ICMS_BC_UF_DEST") != Currency(0)) {
        const rtl::TDateTime emissao = d.FieldByName("EMISSAO")->AsDateTime();
        atribuirValor(d, "ICMS_INTERESTADUAL",
                 AliquotaInterestadual(rtl::Trim(d.FieldByName("UF_INICIO")->AsString()),
                                       rtl::Trim(d.FieldByName("UF_TERMINO")->AsString()), 0, emissao, FBancoDados));
        atribuirValor(d, "ICMS_PARTILHA", PercentualPartilhaDestino(emissao, FBancoDados));
    } else {
        for (const char* c : {"ICMS_UF_DEST", "ICMS_FCP", "ICMS_INTERESTADUAL", "ICMS_PARTILHA"})
            atribuirValor(d, c, TValorExato());
    }
}

void TDMConhecimento::CalcularPartilhaICMS() {
    TDataSet& d = TabelaPrincipal;
    // The difference between the tax at the destination and the interstate tax. With both bases at
    // 1000.00 and rates of 18 and 12 it is 180 - 120 = 60.00.
    const Currency diferenca = r2(valorExato(d, "ICMS_BC_UF_DEST") * valorExato(d, "ICMS_UF_DEST") / 100 -
                                  valorExato(d, "ICMS_BC") * valorExato(d, "ICMS_INTERESTADUAL") / 100);
    const Currency destino = r2(TValorExato(diferenca) * valorExato(d, "ICMS_PARTILHA") / 100);
    d.FieldByName("VALOR_ICMS_UF_DEST")->SetAsCurrency(destino);
    // The origin gets the remainder instead of a calculation of its own, so both parts add up to
    // the difference: 60.00 with a share of 40 gives 24.00 to the destination and 36.00 to the
    // origin.
    d.FieldByName("VALOR_ICMS_UF_REM")->SetAsCurrency(diferenca - destino);
}

// Refuses a combination of model, series and number that another document already has. It works by
// throwing, which makes the validations that call it reject the value typed. The message pads the
// number to seven digits: 123 appears as 0000123.
void TDMConhecimento::VerificarNumeroDisponivel() {
    if (RegistroNaoExiste({"MODELO", "SERIE", "NUMERO"}, false)) return;
    TDataSet& d = TabelaPrincipal;
    throw rtl::Exception(rtl::Format("Conhecimento já cadastrado\r\n\r\nModelo: %s\r\nSérie: %s\r\nNúmero: %7.7d",
                                     {d.FieldByName("MODELO")->AsString(), d.FieldByName("SERIE")->AsString(),
                                      d.FieldByName("NUMERO")->AsInteger()}));
}

}  // namespace quarv
