#include "model/model_listener.h"

#include "model/system_model.h"

ModelListener::ModelListener() {
    if (SystemModel* model = SystemModel::instance()) {
        model->add_listener(this);
    }
}

ModelListener::~ModelListener() {
    if (SystemModel* model = SystemModel::instance()) {
        model->remove_listener(this);
    }
}

void ModelListener::on_event(const ModelEvent& /*event*/) {}
