#include "business/declarations/ApuracaoMensal.h"

#include "platform/db/IBCustomDataSet.h"
#include "platform/rtl/DateTime.h"

namespace quarv {

bool DefinirPeriodoMes(db::TDataSet& t, const int* Mes, const int* Ano) {
    db::TField* fm = t.FieldByName("MES");
    db::TField* fa = t.FieldByName("ANO");
    if ((!Mes && fm->IsNull()) || (!Ano && fa->IsNull())) return false;
    const int mes = Mes ? *Mes : fm->AsInteger(), ano = Ano ? *Ano : fa->AsInteger();
    if (mes < 1 || mes > 12 || ano < 1900) return false;
    t.FieldByName("DATA_INICIAL")->SetAsDateTime(rtl::EncodeDate(ano, mes, 1));
    t.FieldByName("DATA_FINAL")->SetAsDateTime(rtl::EncodeDate(ano, mes, rtl::DaysInAMonth(ano, mes)));
    return true;
}

void ReabrirDetalhesApuracao(int ID, std::initializer_list<db::TIBDataSet*> Detalhes) {
    for (db::TIBDataSet* d : Detalhes) {
        d->Close();
        d->ParamByName("ID")->SetAsInteger(ID);
        d->Open();
    }
}

}  // namespace quarv
